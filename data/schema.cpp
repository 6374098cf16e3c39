#include "data/schema.h"

#include "data/connection.h"
#include "data/sql.h"
#include "data/tovifunc.h"

#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace vt {

namespace {

// Columns are written compactly as "name:type" where type is tN (text of width N), f (float),
// s (small integer), i (integer), a (identity), m (memo), b (picture), d (date), dt (date and time).
QList<ColumnDef> columns(const QString& definition)
{
    QList<ColumnDef> result;
    const QStringList items = definition.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& item : items) {
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        const QString type = item.section(QLatin1Char(':'), 1, 1);
        ColumnDef column{name, ColumnType::Text, 0};
        if (type.startsWith(QLatin1Char('t')))
            column.width = type.mid(1).toInt();
        else if (type == QLatin1String("f"))
            column.type = ColumnType::Float;
        else if (type == QLatin1String("s"))
            column.type = ColumnType::SmallInt;
        else if (type == QLatin1String("i"))
            column.type = ColumnType::Integer;
        else if (type == QLatin1String("a"))
            column.type = ColumnType::Identity;
        else if (type == QLatin1String("m"))
            column.type = ColumnType::Memo;
        else if (type == QLatin1String("b"))
            column.type = ColumnType::Picture;
        else if (type == QLatin1String("d"))
            column.type = ColumnType::Date;
        else if (type == QLatin1String("dt"))
            column.type = ColumnType::DateTime;
        Q_ASSERT_X(column.type != ColumnType::Text || column.width > 0, "schema", qPrintable(item));
        result.append(column);
    }
    return result;
}

// "name1 name2 … nameN" for numbered column families such as prefix1 … prefix9.
QString numbered(const QString& stem, int first, int last, const QString& type)
{
    QStringList items;
    for (int i = first; i <= last; ++i)
        items.append(QStringLiteral("%1%2:%3").arg(stem).arg(i).arg(type));
    return items.join(QLatin1Char(' '));
}

const QString kPartyColumns = QStringLiteral(
    "cust_no:t5 cust_flag:t1 cust_head:t6 cust_name:t100 cust_card:t13 cust_birth:t10 cust_attn:t50 "
    "cust_add1:t80 cust_add2:t80 cust_add3:t80 cust_add4:t80 cust_add5:t1 cust_zip:t5 cust_tel:t25 "
    "cust_fax:t25 cust_cre:t6 cust_disc:f cust_group:t1");

const QString kTradeHeaderColumns =
    QStringLiteral(
        "inv_no:t11 of_no:t2 ret_no:t11 ref_bill:t11 p_bill:t11 inv_type:t1 inv_date:t10 warn_date:t10 "
        "ret_date:t10 cust_no:t5 cust_name:t100 cust_card:t13 cust_birth:t10 sale_no:t13 sale_name:t50 "
        "ref_order:t20 tax_rate:f total:f discount:f tax:f sum_total:f due_date:t10 get_bill:t10 fg_bill:s "
        "get_money:t10 fg_money:s money_ok:t10 fg_ok:s cust_cre:t6 cust_disc:f earn:f ") +
    numbered(QStringLiteral("id_code"), 1, 4, QStringLiteral("t20")) +
    QStringLiteral(" fp:t1 fg_end:t1 fg_bye:t1 inv_time:t11");

const QString kTradeLineColumns = QStringLiteral(
    "auto:a inv_no:t11 inv_date:t10 pro_no:t15 pro_name:t50 attrib:t40 attrib2:t40 pro_qty:f pro_unit:t10 "
    "unit_price:f earn:f warn_date:t10 discount:f v_status:t1 price:f s_price:f fg_bill:s p_bill:t11 "
    "tax_rate:f tax:f total:f cut_stock:t1 stk_post:f");

TableDef party(const QString& name)
{
    return {name,
            columns(kPartyColumns),
            {{name + QStringLiteral("_code"), QStringLiteral("cust_no"), true, {}},
             {name + QStringLiteral("_name"), QStringLiteral("cust_name"), false, {}}}};
}

TableDef structuredAddress(const QString& name)
{
    return {name,
            columns(QStringLiteral("code:t5 house_no:t30 building:t70 street:t70 sub_dist:t6 district:t4 "
                                   "province:t2 postcode:t5")),
            {{name + QStringLiteral("_code"), QStringLiteral("code"), true, {}}}};
}

TableDef partyTax(const QString& name)
{
    return {name,
            columns(QStringLiteral("cust_no:t5 tax_id:t13 branch:t5")),
            {{name + QStringLiteral("_code"), QStringLiteral("cust_no"), true, {}}}};
}

TableDef tradeHeader(const QString& name)
{
    return {name,
            columns(kTradeHeaderColumns),
            {{name + QStringLiteral("_number"), QStringLiteral("inv_no"), true, {}},
             {name + QStringLiteral("_bill"), QStringLiteral("p_bill"), false, {}},
             {name + QStringLiteral("_party"), QStringLiteral("cust_no"), false, {}},
             // The monthly reports pick documents by year and month of the date text and by kind
             // digit; a statement must repeat these expressions as written to be served by it.
             {name + QStringLiteral("_period"),
              QStringLiteral("substr(inv_date, 7, 4), substr(inv_date, 4, 2), substr(inv_no, 5, 1), inv_no"),
              false,
              {}},
             // Date ranges seek by the date key, and read a day's documents in number order.
             {name + QStringLiteral("_date_key"),
              DateKeyExpression(QStringLiteral("inv_date")) + QStringLiteral(", inv_no"),
              false,
              {}},
             // Billing lists the documents falling due in a period.
             {name + QStringLiteral("_due_key"), DateKeyExpression(QStringLiteral("due_date")), false, {}}}};
}

TableDef tradeLines(const QString& name)
{
    return {name,
            columns(kTradeLineColumns),
            {{name + QStringLiteral("_document"), QStringLiteral("inv_no"), false, {}},
             {name + QStringLiteral("_stock"), QStringLiteral("pro_no, stk_post"), false, {}}}};
}

QList<TableDef> buildSchema()
{
    QList<TableDef> tables;

    tables.append(
        {QStringLiteral("velmosys"),
         columns(QStringLiteral("of_no:t5 of_name:t80 of_add1:t80 of_add2:t80 of_add3:t80 of_add4:t80 "
                                "of_zip:t5 of_add5:t1 of_taxid:t13 of_tel:t25 of_fax:t25 of_email:t50 "
                                "of_menu:b of_phead:t1 of_state:t1 ") +
                 numbered(QStringLiteral("prefix"), 1, 9, QStringLiteral("t4")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("line"), 1, 5, QStringLiteral("t1")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("view"), 1, 4, QStringLiteral("t1")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("head"), 1, 4, QStringLiteral("t80")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("foot"), 1, 4, QStringLiteral("t80")) +
                 QStringLiteral(" of_logo:b prn_top:f prn_left:f prn_preview:t1 prn_logo:t1 com_port:t1 "
                                "skin_business:t1 skin_service:t1 skin_rent:t1 pro_instock:t1 have_vat:t1 "
                                "type_vat:t1 line6:t1 app_path:t100")),
         {{QStringLiteral("velmosys_key"), QStringLiteral("of_no"), true, {}},
          {QStringLiteral("velmosys_name"), QStringLiteral("of_name"), false, {}}}});

    tables.append(
        {QStringLiteral("rent_sys"),
         columns(QStringLiteral("of_no:t5 of_name:t120 of_code:t10 of_add1:t80 of_add2:t80 of_add3:t80 "
                                "of_add4:t80 of_zip:t5 of_add5:t1 of_taxid:t13 of_tel:t25 of_fax:t25 "
                                "of_email:t50 of_menu:b of_phead:t1 of_state:t1 business:t1 busi_name:t10 ") +
                 numbered(QStringLiteral("prefix"), 1, 5, QStringLiteral("t4")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("line"), 1, 7, QStringLiteral("t1")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("head"), 1, 4, QStringLiteral("t80")) + QLatin1Char(' ') +
                 numbered(QStringLiteral("foot"), 1, 4, QStringLiteral("t80")) +
                 QStringLiteral(" of_logo:b ") +
                 numbered(QStringLiteral("view"), 1, 4, QStringLiteral("t1")) +
                 QStringLiteral(" cd_no:t10 prn_top:f prn_left:f com_port:t1 ") +
                 numbered(QStringLiteral("prefix"), 6, 10, QStringLiteral("t4")) +
                 QStringLiteral(" line8:t1 line9:t1 line10:t1 skin_rent:t1 cash_drawer:t1 paper_sale:t1")),
         {{QStringLiteral("rent_sys_key"), QStringLiteral("of_no"), true, {}}}});

    tables.append(
        {QStringLiteral("sevrsys"),
         columns(
             QStringLiteral("of_no:t5 ") + numbered(QStringLiteral("prefix"), 1, 4, QStringLiteral("t4")) +
             QStringLiteral(" prefix9:t4 ") + numbered(QStringLiteral("line"), 1, 4, QStringLiteral("t30")) +
             QStringLiteral(" after_fi:s blank:s ") +
             numbered(QStringLiteral("remark"), 1, 3, QStringLiteral("t100")) +
             QStringLiteral(" catagory:t1 f_per1:t1 f_per2:t1 f_per3:t1 maker_no:t5 ") +
             numbered(QStringLiteral("head"), 1, 4, QStringLiteral("t80")) +
             QStringLiteral(" paper:s paper1:s type1:s type2:s logo:s prn_preview:t1 prn_logo:t1 "
                            "prn_top:f prn_left:f com_port:t1 skin_service:t1")),
         {{QStringLiteral("sevrsys_key"), QStringLiteral("of_no"), true, {}}}});

    // The password column holds a salted Argon2id hash string, never the password itself.
    tables.append({QStringLiteral("kalder"),
                   columns(QStringLiteral("usrname:t16 passwd:t128 name:t40 position:t20 ") +
                           numbered(QStringLiteral("ac"), 1, 30, QStringLiteral("s"))),
                   {{QStringLiteral("kalder_login"), QStringLiteral("lower(usrname)"), true, {}}}});

    tables.append(party(QStringLiteral("customer")));
    tables.append(party(QStringLiteral("supply")));
    tables.append(party(QStringLiteral("driver_man")));
    tables.append(party(QStringLiteral("car_man")));

    tables.append({QStringLiteral("sale"),
                   columns(QStringLiteral("sale_no:t5 sale_name:t80 sale_com:f sale_add1:t80 sale_add2:t80 "
                                          "sale_add3:t80 sale_add4:t80 sale_zip:t5 sale_tel:t25 salary:f")),
                   {{QStringLiteral("sale_code"), QStringLiteral("sale_no"), true, {}}}});

    tables.append(
        {QStringLiteral("nation"), columns(QStringLiteral("auto_no:a nation_no:t3 nation_name:t50")), {}});
    tables.append(
        {QStringLiteral("country"), columns(QStringLiteral("auto_no:a country_no:t3 country_name:t50")), {}});

    tables.append({QStringLiteral("type"),
                   columns(QStringLiteral("type_no:t2 type_name:t50 type_auto:a")),
                   {{QStringLiteral("type_code"), QStringLiteral("type_no"), true, {}}}});

    tables.append(
        {QStringLiteral("project"),
         columns(QStringLiteral(
             "pro_no:t15 pro_name:t50 pro_pict:t16 license_beg:t10 license_end:t10 province:t40 pro_type:t50 "
             "pro_desp:t50 pro_brand:t50 pro_model:t50 pro_year:t10 pro_color:t20 pro_sn:t30 sn_point:t20 "
             "engine_model:t30 engine_no:t30 engine_point:t20 fuel_type:t30 gas_no:t30 cylinder:t2 cc:t10 "
             "horse_power:t5 whell:t30 weight:t10 weight_carry:t10 weight_all:t10 seat:t5 pro_group:t5 "
             "warn_beg:t10 warn_end:t10 pro_cust:t10 pro_status:t1 fp:t1 pro_total:f pro_bprice:f "
             "pro_sprice:f "
             "pro_rprice:f pro_rprice2:f fine:f f_vat:t1 pro_unit:t20 pro_pack:t20 pro_rorder:f rent_d:f "
             "fine_c:f "
             "earn:f tax_rate:f cut_stock:t1 in_stock:t1 damage:m option1:t40 option2:t20 pro_park:t40")),
         {{QStringLiteral("project_code"), QStringLiteral("pro_no"), true, {}},
          {QStringLiteral("project_name"), QStringLiteral("pro_name"), false, {}}}});

    tables.append(tradeHeader(QStringLiteral("invoice")));
    tables.append(tradeLines(QStringLiteral("invoice1")));
    tables.append(tradeHeader(QStringLiteral("order0")));
    tables.append(tradeLines(QStringLiteral("order1")));
    tables.append(tradeHeader(QStringLiteral("ordersv")));
    tables.append(tradeLines(QStringLiteral("ordersv1")));

    tables.append(
        {QStringLiteral("scale"),
         columns(QStringLiteral("auto:a ") + numbered(QStringLiteral("scale"), 1, 8, QStringLiteral("f")) +
                 QStringLiteral(" attrib:t20")),
         {}});

    // The three document numbers start empty, so only filled numbers must be unique.
    tables.append(
        {QStringLiteral("v_rent"),
         columns(QStringLiteral(
             "auto:a v_bill:t11 v_date:d v_media:t1 r_bill:t11 f_bill:t11 s_bill:t11 v_code:t13 v_name:t80 "
             "v_type:t50 m_code:t13 m_name:t80 m_driver:t80 rent_d:f qty:f rate:t1 p_per_u:f price:f "
             "m_disper:f "
             "m_disbath:f m_f_vat:t1 tax_rate:f total:f tax:f grand_total:f pay_type:t1 fine_c:f fine_r:f "
             "fine_bath:f earn:f stk_post:f stk_ret:f f_end:t1 f_ok:t1 d_borrow:dt d_limit:dt d_return:dt "
             "credit_card:t20 national:t40 passport:t20 lic_no:t20 country:t40 m_hotel:t80 m_room_no:t20 "
             "m_add1:t40 m_add2:t40 m_add4:t40 m_zip:t5 m_tel:t20 m_fax:t20 m_mobile:t20 agent:t40 "
             "magazine:t40 "
             "prev_cust:t40 mile_begin:t20 mile_return:t20 fuel_begin:f fuel_return:f rent_memo:m")),
         {{QStringLiteral("v_rent_rental"), QStringLiteral("v_bill"), true, QStringLiteral("v_bill <> ''")},
          {QStringLiteral("v_rent_return"), QStringLiteral("r_bill"), true, QStringLiteral("r_bill <> ''")},
          {QStringLiteral("v_rent_fine"), QStringLiteral("f_bill"), true, QStringLiteral("f_bill <> ''")},
          {QStringLiteral("v_rent_stock"), QStringLiteral("v_code, stk_post"), false, {}},
          {QStringLiteral("v_rent_status"), QStringLiteral("v_code, f_end"), false, {}},
          // The rental reports' periods.
          {QStringLiteral("v_rent_borrow"), QStringLiteral("d_borrow"), false, {}},
          // The profit of a period sums the rentals of a date range.
          {QStringLiteral("v_rent_date"), QStringLiteral("v_date"), false, {}}}});

    tables.append(
        {QStringLiteral("product"),
         columns(QStringLiteral("pro_no:t15 pro_name:t50 attrib:t20 pro_group:t5 pro_bprice:f pro_sprice:f "
                                "pro_rprice:f earn:f fine:f f_vat:t1 warn_term:t10 pro_total:f pro_unit:t10 "
                                "pro_pack:t15 pro_rorder:f fp:t1 pro_sp2:f pro_sp3:f pro_sp4:f pro_sp5:f "
                                "cut_stock:t1 tax_rate:f")),
         {{QStringLiteral("product_code"), QStringLiteral("pro_no"), true, {}}}});

    tables.append({QStringLiteral("maker"),
                   columns(QStringLiteral("mak_no:t10 mak_name:t50 mak_add1:t80 mak_add2:t80 mak_add3:t80 "
                                          "mak_add4:t80 mak_zip:t5 mak_tel:t25 salary:f mak_com:f")),
                   {{QStringLiteral("maker_code"), QStringLiteral("mak_no"), true, {}}}});

    tables.append(
        {QStringLiteral("service"),
         columns(QStringLiteral(
             "serv_no:t11 pbill:t11 of_no:t2 serv_date:t10 cust_no:t10 cust_name:t80 cust_cre:t10 discount:f "
             "sdisc:f tax:s stax:f type:t45 brand:t45 model:t45 color:t15 ser_no1:t45 ser_no2:t45 locate:t40 "
             "status:t100 damage:t100 recieve_no:t4 maker_no:t10 maker_name:t45 maker_perc:f for_maker:f "
             "eval_date:t10 fini_date:t10 recv_date:t10 due_date:t10 sum:f total:f process:s rem:t200 "
             "rem2:t150 "
             "earnest:f service:f spart:f fp:t1 f_ok:t1 warn_term:t10 warn_date:t10 spr_no:t13 "
             "type_business:t1 "
             "fg_ok:s fg_bill:t20")),
         {{QStringLiteral("service_number"), QStringLiteral("serv_no"), true, {}},
          {QStringLiteral("service_vehicle"), QStringLiteral("ser_no1"), false, {}}}});

    tables.append(
        {QStringLiteral("service1"),
         columns(QStringLiteral("auto:a serv_no:t11 pro_no:t15 spr_no:t15 descrip:t45 qty:f u_name:t10 "
                                "p_peru:f disc:f sum:f tax_rate:f stk_post:f cut_stock:t1 warn_term:t10 "
                                "warn_date:t10")),
         {{QStringLiteral("service1_job"), QStringLiteral("serv_no"), false, {}},
          {QStringLiteral("service1_stock"), QStringLiteral("spr_no, stk_post"), false, {}}}});

    tables.append(
        {QStringLiteral("pbill"),
         columns(QStringLiteral("auto:a p_bill:t11 p_date:t10 p_count:s p_sumtotal:f cust_no:t5 "
                                "cust_name:t80 due_date:t10 f_money:s m_price:f m_date:t10 f_cheque:s "
                                "c_price:f c_date:t10 bank:t40 branch:t40 che_no:t7 che_ok:s")),
         {{QStringLiteral("pbill_bill"), QStringLiteral("p_bill"), false, {}}}});

    // Our own additions beside the fixed tables, which other programs read by their layout: the
    // head office or branch the company issues its tax invoices from, and the tax number and head
    // office or branch of customers and suppliers, keyed by the party's code.
    tables.append({QStringLiteral("company_tax"),
                   columns(QStringLiteral("of_no:t5 branch:t5")),
                   {{QStringLiteral("company_tax_key"), QStringLiteral("of_no"), true, {}}}});
    tables.append(partyTax(QStringLiteral("customer_tax")));
    tables.append(partyTax(QStringLiteral("supply_tax")));
    // The structured address the electronic tax documents need (house number, building, street,
    // the standard's sub-district, district and province codes, postcode), for the company (keyed
    // by of_no) and for customers (by their code); the printed address stays in the fixed columns.
    tables.append(structuredAddress(QStringLiteral("company_address")));
    tables.append(structuredAddress(QStringLiteral("customer_address")));
    // Bookings of rental vehicles for a future period, with their own number series. A period is
    // [d_begin, d_end); b_state "0" held, "1" cancelled, "2" rented out as v_bill, "3" lapsed.
    tables.append(
        {QStringLiteral("v_book"),
         columns(QStringLiteral("auto:a b_bill:t11 b_date:d v_code:t13 v_name:t80 m_name:t80 m_tel:t20 "
                                "d_begin:dt d_end:dt earn:f b_state:t1 v_bill:t11 b_memo:m")),
         {{QStringLiteral("v_book_number"), QStringLiteral("b_bill"), true, QStringLiteral("b_bill <> ''")},
          {QStringLiteral("v_book_vehicle"), QStringLiteral("v_code, b_state"), false, {}},
          {QStringLiteral("v_book_begin"), QStringLiteral("d_begin"), false, {}}}});
    // The day the land transport office was told a sold vehicle changed owner, per sale and vehicle.
    tables.append({QStringLiteral("vehicle_transfer"),
                   columns(QStringLiteral("inv_no:t11 pro_no:t15 trans_date:t10")),
                   {{QStringLiteral("vehicle_transfer_key"), QStringLiteral("inv_no, pro_no"), true, {}}}});
    // Company options the fixed settings tables have no column for (the PromptPay ID), by name.
    tables.append({QStringLiteral("company_options"),
                   columns(QStringLiteral("opt_name:t30 opt_value:t100")),
                   {{QStringLiteral("company_options_name"), QStringLiteral("opt_name"), true, {}}}});
    // An issued tax document is cancelled, never removed: when, why and by whom, keyed by the
    // document's table and number; and the earlier document a new one replaces.
    tables.append({QStringLiteral("tax_doc_status"),
                   columns(QStringLiteral("doc_table:t10 doc_no:t11 cancel_date:t10 cancel_reason:t100 "
                                          "cancel_user:t16 replaces:t11")),
                   {{QStringLiteral("tax_doc_status_key"), QStringLiteral("doc_table, doc_no"), true, {}}}});
    // Credit and debit notes of sales: the tax invoice they correct, the reason, and the value
    // before and after with the difference and its VAT (whole satang, in baht). A credit note that
    // takes a vehicle back names the sale line it came from.
    tables.append(
        {QStringLiteral("tax_note"),
         columns(QStringLiteral("note_no:t11 note_kind:t1 note_date:t10 inv_no:t11 inv_date:t10 cust_no:t5 "
                                "cust_name:t100 reason_code:t2 reason:t100 tax_rate:f orig_value:f "
                                "correct_value:f diff_value:f diff_tax:f diff_total:f ret_auto:i "
                                "ret_pro_no:t15 usrname:t16")),
         {{QStringLiteral("tax_note_number"), QStringLiteral("note_no"), true, {}},
          {QStringLiteral("tax_note_invoice"), QStringLiteral("inv_no"), false, {}},
          {QStringLiteral("tax_note_date_key"),
           DateKeyExpression(QStringLiteral("note_date")) + QStringLiteral(", note_no"),
           false,
           {}}}});

    // In-house hire purchase: the contract, its payment table (paid keeps what each instalment has
    // received, VAT included; late_to the day its late charge is settled to), the receipts and
    // what each receipt paid on which instalment. Money in baht to the satang; dates as dates.
    tables.append(
        {QStringLiteral("hp_contract"),
         columns(QStringLiteral("hp_no:t11 hp_date:d inv_no:t11 cust_no:t5 cust_name:t100 guar_no:t5 "
                                "guar_name:t100 pro_no:t15 pro_name:t50 veh_kind:s cash_price:f down_pay:f "
                                "financed:f months:s quoted_flat:s flat_rate:f eff_rate:f instal:f vat_rate:f "
                                "first_due:d hp_state:s state_date:d notice_date:d")),
         {{QStringLiteral("hp_contract_number"), QStringLiteral("hp_no"), true, {}},
          {QStringLiteral("hp_contract_party"), QStringLiteral("cust_no"), false, {}}}});
    tables.append({QStringLiteral("hp_instal"),
                   columns(QStringLiteral("hp_no:t11 inst_no:s due_date:d amount:f principal:f interest:f "
                                          "vat:f balance:f paid:f late_to:d")),
                   {{QStringLiteral("hp_instal_key"), QStringLiteral("hp_no, inst_no"), true, {}},
                    {QStringLiteral("hp_instal_due"), QStringLiteral("due_date"), false, {}}}});
    tables.append({QStringLiteral("hp_rcpt"),
                   columns(QStringLiteral("rcpt_no:t11 hp_no:t11 rcpt_date:d method:s amount:f late_fee:f "
                                          "discount:f vat:f total:f tax_inv:s")),
                   {{QStringLiteral("hp_rcpt_number"), QStringLiteral("rcpt_no"), true, {}},
                    {QStringLiteral("hp_rcpt_contract"), QStringLiteral("hp_no"), false, {}},
                    {QStringLiteral("hp_rcpt_date"), QStringLiteral("rcpt_date"), false, {}}}});
    tables.append({QStringLiteral("hp_pay"),
                   columns(QStringLiteral("auto:a rcpt_no:t11 hp_no:t11 inst_no:s amount:f late_fee:f vat:f")),
                   {{QStringLiteral("hp_pay_receipt"), QStringLiteral("rcpt_no"), false, {}},
                    {QStringLiteral("hp_pay_contract"), QStringLiteral("hp_no, inst_no"), false, {}}}});
    return tables;
}

// The few places where the two engines spell a column differently.
QString columnDdl(const ColumnDef& column, Engine engine)
{
    const bool sqlite = engine == Engine::SQLite;
    switch (column.type) {
    case ColumnType::Text:
        // SQLite does not enforce declared widths, so a check does; on PostgreSQL byte order
        // ("C") keeps sorting identical to SQLite's.
        return sqlite ? QStringLiteral("%1 varchar(%2) default '' check (length(%1) <= %2)")
                            .arg(column.name)
                            .arg(column.width)
                      : QStringLiteral("%1 varchar(%2) collate \"C\" default ''")
                            .arg(column.name)
                            .arg(column.width);
    case ColumnType::Float:
        return column.name + QStringLiteral(" double precision default 0");
    case ColumnType::SmallInt:
        return column.name + QStringLiteral(" smallint default 0");
    case ColumnType::Integer:
        return column.name + QStringLiteral(" integer default 0");
    case ColumnType::Identity:
        return sqlite ? column.name + QStringLiteral(" integer primary key autoincrement")
                      : column.name + QStringLiteral(" integer generated by default as identity primary key");
    case ColumnType::Memo:
        return sqlite ? column.name + QStringLiteral(" text default ''")
                      : column.name + QStringLiteral(" text collate \"C\" default ''");
    case ColumnType::Picture:
        return column.name + (sqlite ? QStringLiteral(" blob") : QStringLiteral(" bytea"));
    case ColumnType::Date:
        return column.name + QStringLiteral(" date");
    case ColumnType::DateTime:
        return column.name + QStringLiteral(" timestamp");
    }
    return {};
}

QString indexStatement(const TableDef& table, const IndexDef& index, bool ifNotExists)
{
    QString statement = QStringLiteral("create %1index %2%3 on %4 (%5)")
                            .arg(index.unique ? QStringLiteral("unique ") : QString(),
                                 ifNotExists ? QStringLiteral("if not exists ") : QString(), index.name,
                                 table.name, index.columns);
    if (!index.where.isEmpty())
        statement += QStringLiteral(" where ") + index.where;
    return statement;
}

QStringList tableStatements(const TableDef& table, Engine engine)
{
    QStringList statements;
    QStringList parts;
    for (const ColumnDef& column : table.columns)
        parts.append(columnDdl(column, engine));
    statements.append(
        QStringLiteral("create table %1 (\n  %2\n)").arg(table.name, parts.join(QStringLiteral(",\n  "))));
    for (const IndexDef& index : table.indexes)
        statements.append(indexStatement(table, index, false));
    return statements;
}

// The schema's tables the database lacks; nullopt when it is not one of ours (no settings table:
// an empty database about to be made).
std::optional<QList<const TableDef*>> missingTables(Connection& connection)
{
    const Rows rows =
        Sql(connection)
            .add(connection.engine() == Engine::SQLite
                     ? QStringLiteral(" select name from sqlite_master where type = 'table' ")
                     : QStringLiteral(" select table_name as name from information_schema.tables "
                                      " where table_schema = current_schema() "))
            .open();
    QSet<QString> present;
    for (qsizetype row = 0; row < rows.size(); ++row)
        present.insert(rows.text(row, QStringLiteral("name")).toLower());
    if (!present.contains(QStringLiteral("velmosys")))
        return std::nullopt;
    QList<const TableDef*> missing;
    for (const TableDef& table : SchemaTables())
        if (!present.contains(table.name))
            missing.append(&table);
    return missing;
}

} // namespace

// On PostgreSQL two held bookings of one vehicle cannot overlap even if a write slipped past the
// locked check: the last line of defence. It needs btree_gist (equality inside a GiST index); where
// the server lacks it or refuses it, the savepoint undoes the try and the locked check stands alone.
bool AddBookingExclusion(Connection& connection)
{
    if (connection.engine() != Engine::PostgreSQL)
        return false;
    if (HasBookingExclusion(connection))
        return true;
    try {
        Transaction savepoint(connection);
        Sql::run(connection, QStringLiteral("create extension if not exists btree_gist"));
        Sql::run(connection,
                 QStringLiteral("alter table v_book add constraint v_book_no_overlap exclude using gist "
                                "(v_code with =, tsrange(d_begin, d_end) with &&) "
                                "where (b_state = '0')"));
        savepoint.commit();
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool HasBookingExclusion(Connection& connection)
{
    return connection.engine() == Engine::PostgreSQL &&
           !Sql(connection)
                .add(
                    QStringLiteral(" select conname from pg_constraint where conname = 'v_book_no_overlap' "))
                .add(QStringLiteral(
                    " and connamespace = (select oid from pg_namespace where nspname = current_schema()) "))
                .open()
                .isEmpty();
}

const ColumnDef* TableDef::column(const QString& columnName) const
{
    for (const ColumnDef& c : columns)
        if (c.name == columnName)
            return &c;
    return nullptr;
}

const QList<TableDef>& SchemaTables()
{
    static const QList<TableDef> tables = buildSchema();
    return tables;
}

const TableDef* SchemaTable(const QString& tableName)
{
    for (const TableDef& table : SchemaTables())
        if (table.name == tableName)
            return &table;
    return nullptr;
}

QStringList SchemaStatements(Engine engine)
{
    QStringList statements;
    for (const TableDef& table : SchemaTables())
        statements += tableStatements(table, engine);
    return statements;
}

void CreateSchema(Connection& connection)
{
    Transaction transaction(connection);
    for (const QString& statement : SchemaStatements(connection.engine()))
        Sql::run(connection, statement);
    AddBookingExclusion(connection);
    transaction.commit();
}

int AddMissingIndexes(Connection& connection)
{
    const QString catalog = connection.engine() == Engine::SQLite
                                ? QStringLiteral("select name from sqlite_master where type = 'index'")
                                : QStringLiteral("select indexname as name from pg_indexes "
                                                 "where schemaname = current_schema()");
    QSet<QString> present;
    const Rows rows = Sql(connection).add(catalog).open();
    for (qsizetype row = 0; row < rows.size(); ++row)
        present.insert(rows.text(row, QStringLiteral("name")).toLower());
    QStringList missing;
    for (const TableDef& table : SchemaTables())
        for (const IndexDef& index : table.indexes)
            if (!present.contains(index.name))
                missing.append(indexStatement(table, index, true));
    if (missing.isEmpty())
        return 0;
    Transaction transaction(connection);
    for (const QString& statement : std::as_const(missing))
        Sql::run(connection, statement);
    transaction.commit();
    return int(missing.size());
}

bool AddMissingTables(Connection& connection)
{
    const auto missing = missingTables(connection);
    if (!missing)
        return false;
    if (missing->isEmpty())
        return true;
    Transaction transaction(connection);
    // Two workstations starting at once: the second finds the tables made (SQLite's write lock
    // already keeps it waiting).
    if (connection.engine() == Engine::PostgreSQL)
        Sql::run(connection, QStringLiteral("select pg_advisory_xact_lock(7305001)"));
    for (const TableDef* table : missingTables(connection).value_or(QList<const TableDef*>()))
        for (const QString& statement : tableStatements(*table, connection.engine()))
            Sql::run(connection, statement);
    AddBookingExclusion(connection);
    transaction.commit();
    return true;
}

} // namespace vt
