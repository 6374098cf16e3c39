#include "rental/rent_records.h"

#include "data/company_settings.h"
#include "data/document_write.h"
#include "data/lock_conflicts.h"
#include "data/named_refusal.h"
#include "data/table_statements.h"
#include "rental/bookings.h"
#include "rental/rent_texts.h"
#include "trading/vehicle_queries.h"

#include <type_traits>

namespace vt {

namespace {

const QString kTable = QStringLiteral("v_rent");
const QString kStoredTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Every stored column of v_rent beside its member, in the table's order: reading and writing a
// row walk this one list.
template <typename Row, typename Visit> void forEachColumn(Row& row, Visit&& visit)
{
    visit(u"v_bill", row.rentalNumber);
    visit(u"v_date", row.documentDate);
    visit(u"v_media", row.media);
    visit(u"r_bill", row.returnNumber);
    visit(u"f_bill", row.fineNumber);
    visit(u"s_bill", row.otherNumber);
    visit(u"v_code", row.vehicleCode);
    visit(u"v_name", row.vehicleName);
    visit(u"v_type", row.vehicleType);
    visit(u"m_code", row.renterCode);
    visit(u"m_name", row.renterName);
    visit(u"m_driver", row.driver);
    visit(u"rent_d", row.days);
    visit(u"qty", row.quantity);
    visit(u"rate", row.rateKind);
    visit(u"p_per_u", row.price);
    visit(u"price", row.charge);
    visit(u"m_disper", row.discountPercent);
    visit(u"m_disbath", row.discountAmount);
    visit(u"m_f_vat", row.discountVat);
    visit(u"tax_rate", row.taxRate);
    visit(u"total", row.total);
    visit(u"tax", row.tax);
    visit(u"grand_total", row.grandTotal);
    visit(u"pay_type", row.payType);
    visit(u"fine_c", row.fineRate);
    visit(u"fine_r", row.fineUnits);
    visit(u"fine_bath", row.fineAmount);
    visit(u"earn", row.deposit);
    visit(u"stk_post", row.stockPost);
    visit(u"stk_ret", row.stockReturn);
    visit(u"f_end", row.status);
    visit(u"f_ok", row.ok);
    visit(u"d_borrow", row.borrowed);
    visit(u"d_limit", row.due);
    visit(u"d_return", row.returned);
    visit(u"credit_card", row.creditCard);
    visit(u"national", row.nationality);
    visit(u"passport", row.passport);
    visit(u"lic_no", row.licence);
    visit(u"country", row.country);
    visit(u"m_hotel", row.hotel);
    visit(u"m_room_no", row.room);
    visit(u"m_add1", row.address1);
    visit(u"m_add2", row.district);
    visit(u"m_add4", row.province);
    visit(u"m_zip", row.postcode);
    visit(u"m_tel", row.phone);
    visit(u"m_fax", row.fax);
    visit(u"m_mobile", row.mobile);
    visit(u"agent", row.agent);
    visit(u"magazine", row.magazine);
    visit(u"prev_cust", row.previousCustomer);
    visit(u"mile_begin", row.mileBegin);
    visit(u"mile_return", row.mileReturn);
    visit(u"fuel_begin", row.fuelBegin);
    visit(u"fuel_return", row.fuelReturn);
    visit(u"rent_memo", row.memo);
}

double sumOf(Connection& connection, const QString& statement, const QString& code)
{
    return Sql(connection)
        .add(statement)
        .bind(QStringLiteral("mPro_No"), code)
        .open()
        .number(0, QStringLiteral("quantity"));
}

// A vehicle's stock, counted while its lock is held: refusals say why.
StockClaim rentClaim(const QString& code, std::optional<int> except, RentCheck& why)
{
    return {{QStringLiteral("project"), QStringLiteral("pro_no"), code},
            -1.0,
            [code, except, &why](Connection& c) {
                why = CheckRentable(c, code, except);
                return why == RentCheck::Rentable ? 1.0 : 0.0;
            }};
}

RentSaveOutcome outcomeOf(RentCheck check)
{
    return check == RentCheck::OutOnRent ? RentSaveOutcome::OutOnRent : RentSaveOutcome::NotEnough;
}

void writeRow(Connection& connection, const RentRow& row)
{
    if (row.autoId)
        DocumentWriteGuard::requireRow(
            UpdateStatement(connection, kTable, RentRowValues(row), {{QStringLiteral("auto"), *row.autoId}})
                .exec(),
            row.rentalNumber);
    else
        InsertStatement(connection, kTable, RentRowValues(row)).exec();
}

int lastInsertedId(Connection& connection, const QString& rentalNumber)
{
    return Sql(connection)
        // The number's index holds only rows that have a number, so the query says it wants one.
        .add(QStringLiteral(" select auto from v_rent where v_bill =:p_v_bill and v_bill <> '' "))
        .bind(QStringLiteral("p_v_bill"), rentalNumber)
        .open()
        .value(0, QStringLiteral("auto"))
        .toInt();
}

} // namespace

QVariant StoredRentTime(const QDateTime& moment)
{
    return moment.isValid() ? QVariant(moment.toString(kStoredTimeFormat))
                            : QVariant(QMetaType(QMetaType::QString));
}

namespace {

// Reads "yyyy-MM-dd hh:mm:ss" (or with a "T") digit by digit: Qt's general format parser costs
// more than reading the rest of the row, and every rental carries three moments.
QDateTime parseStoredTime(QStringView text)
{
    if (text.size() < 19 || text[4] != u'-' || text[7] != u'-' || (text[10] != u' ' && text[10] != u'T') ||
        text[13] != u':' || text[16] != u':')
        return {};
    const auto number = [text](qsizetype from, qsizetype length) {
        int value = 0;
        for (qsizetype i = from; i < from + length; ++i) {
            if (!text[i].isDigit())
                return -1;
            value = value * 10 + text[i].digitValue();
        }
        return value;
    };
    const QDate date(number(0, 4), number(5, 2), number(8, 2));
    const QTime time(number(11, 2), number(14, 2), number(17, 2));
    return date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

QDateTime RentTimeFrom(const QVariant& stored)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    if (stored.typeId() == QMetaType::QDateTime) {
        // A driver that reads the column as a moment in some zone: the wall clock is what was stored.
        const QDateTime moment = stored.toDateTime();
        return QDateTime(moment.date(), moment.time());
    }
    const QString text = stored.toString().trimmed();
    QDateTime moment = parseStoredTime(text);
    if (!moment.isValid())
        moment = QDateTime::fromString(text.left(19), Qt::ISODate);
    return moment.isValid() ? QDateTime(moment.date(), moment.time()) : QDateTime();
}

RentRow RentRowFrom(const Rows& rows, qsizetype index)
{
    RentRow row;
    row.autoId = rows.value(index, QStringLiteral("auto")).toInt();
    forEachColumn(row, [&](QStringView column, auto& member) {
        const QVariant value = rows.value(index, column.toString());
        using Member = std::remove_cvref_t<decltype(member)>;
        if constexpr (std::is_same_v<Member, QString>)
            member = value.toString();
        else if constexpr (std::is_same_v<Member, double>)
            member = value.toDouble();
        else if constexpr (std::is_same_v<Member, QDate>)
            member = value.isNull() ? QDate() : QDate::fromString(value.toString().left(10), Qt::ISODate);
        else
            member = RentTimeFrom(value);
    });
    return row;
}

ColumnValues RentRowValues(const RentRow& row)
{
    ColumnValues values;
    forEachColumn(row, [&](QStringView column, const auto& member) {
        using Member = std::remove_cvref_t<decltype(member)>;
        QVariant value;
        if constexpr (std::is_same_v<Member, QDateTime>)
            value = StoredRentTime(member);
        else if constexpr (std::is_same_v<Member, QDate>)
            value = member.isValid() ? QVariant(member.toString(Qt::ISODate))
                                     : QVariant(QMetaType(QMetaType::QString));
        else
            value = member;
        values.append({column.toString(), value});
    });
    return values;
}

NumberSeries RentSetup::series(RentNumber number) const
{
    const QString kind = haveVat == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    switch (number) {
    case RentNumber::Rental:
        return {kTable, QStringLiteral("v_bill"), rentalPrefix + kind};
    case RentNumber::Return:
        return {kTable, QStringLiteral("r_bill"), returnPrefix + kind};
    case RentNumber::Fine:
        break;
    }
    return {kTable, QStringLiteral("f_bill"), finePrefix + kind};
}

RentSetup ReadRentSetup(Connection& connection)
{
    const CompanySettings settings = ReadCompanySettings(connection);
    return {settings.rentalPrefix, settings.returnPrefix, settings.finePrefix, OptionCode(settings.taxSystem),
            OptionCode(settings.vatType)};
}

double RentableQuantity(Connection& connection, const QString& vehicleCode)
{
    const double bought = sumOf(connection,
                                QStringLiteral("select coalesce(sum(pro_qty), 0) as quantity from order1 "
                                               "where pro_no = :mPro_No and stk_post = 2.00"),
                                vehicleCode);
    const double sold = sumOf(connection,
                              QStringLiteral("select coalesce(sum(pro_qty), 0) as quantity from invoice1 "
                                             "where pro_no = :mPro_No and stk_post = 1.00"),
                              vehicleCode);
    const double rented = sumOf(connection,
                                QStringLiteral("select coalesce(sum(qty), 0) as quantity from v_rent "
                                               "where v_code = :mPro_No and stk_post = 1.00"),
                                vehicleCode);
    return bought - (sold + rented);
}

bool VehicleOutOnRent(Connection& connection, const QString& vehicleCode, std::optional<int> except)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select v_code from v_rent "))
                          .add(QStringLiteral(" where v_code =:p_v_code "))
                          .add(QStringLiteral(" and f_end = '1' and auto <> :p_except "))
                          .bind(QStringLiteral("p_v_code"), vehicleCode)
                          .bind(QStringLiteral("p_except"), except.value_or(-1))
                          .open();
    return !rows.isEmpty();
}

RentCheck CheckRentable(Connection& connection, const QString& vehicleCode, std::optional<int> except)
{
    if (VehicleOutOnRent(connection, vehicleCode, except))
        return RentCheck::OutOnRent;
    return RentableQuantity(connection, vehicleCode) > 0 ? RentCheck::Rentable : RentCheck::NotEnough;
}

std::optional<RentRow> ReadRental(Connection& connection, int autoId)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from v_rent where auto =:p_auto "))
                          .bind(QStringLiteral("p_auto"), autoId)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return RentRowFrom(rows, 0);
}

namespace {

// Rentals are browsed in the order they were entered. The prefix is compared alone, without a
// range on the number: with a range the engine would read every rental of the prefix through the
// number's index and sort them, where walking the entry order stops at the first that matches.
Sql& addPrefixCondition(Sql& statement, const QString& rentalPrefix)
{
    return statement.add(QStringLiteral(" v_bill <> '' and substr(v_bill, 1, 4) =:p_mprefix1 "))
        .bind(QStringLiteral("p_mprefix1"), rentalPrefix);
}

} // namespace

std::optional<int> RentalStep(Connection& connection, const QString& rentalPrefix, RentStep step, int from)
{
    Sql statement(connection);
    const bool up = step == RentStep::First || step == RentStep::Next;
    statement.add(QStringLiteral(" select auto from v_rent where "));
    addPrefixCondition(statement, rentalPrefix);
    if (step == RentStep::Next)
        statement.add(QStringLiteral(" and auto > :p_from ")).bind(QStringLiteral("p_from"), from);
    else if (step == RentStep::Prior)
        statement.add(QStringLiteral(" and auto < :p_from ")).bind(QStringLiteral("p_from"), from);
    const Rows rows = statement
                          .add(up ? QStringLiteral(" order by auto limit 1 ")
                                  : QStringLiteral(" order by auto desc limit 1 "))
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.value(0, 0).toInt();
}

bool IsListedRental(Connection& connection, const QString& rentalPrefix, int autoId)
{
    Sql statement(connection);
    statement.add(QStringLiteral(" select auto from v_rent where auto =:p_auto and "))
        .bind(QStringLiteral("p_auto"), autoId);
    return !addPrefixCondition(statement, rentalPrefix).open().isEmpty();
}

QList<int> RentalIds(Connection& connection, const QString& rentalPrefix)
{
    Sql statement(connection);
    statement.add(QStringLiteral(" select auto from v_rent where "));
    const Rows rows =
        addPrefixCondition(statement, rentalPrefix).add(QStringLiteral(" order by auto ")).open();
    QList<int> ids;
    ids.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row)
        ids.append(rows.value(row, 0).toInt());
    return ids;
}

QString RentSaveMessage(RentSaveOutcome outcome, const QString& vehicle)
{
    switch (outcome) {
    case RentSaveOutcome::VehicleNotFound:
        return rent_texts::kVehicleNotFound;
    case RentSaveOutcome::OutOnRent:
        return rent_texts::kOutOnRent;
    case RentSaveOutcome::NotEnough:
        return NamedRefusal(rent_texts::kNotEnoughAtSave, vehicle);
    case RentSaveOutcome::Booked:
        return NamedRefusal(booking_texts::kClash, vehicle);
    case RentSaveOutcome::Saved:
    case RentSaveOutcome::NumberRefused:
        break;
    }
    return {};
}

RentSaveResult SaveRental(Connection& connection, const RentSetup& setup, const RentRow& typed,
                          const QDate& today, const std::optional<RentRow>& read,
                          std::optional<int> fromBooking)
{
    std::optional<RowKey> stored;
    if (typed.autoId)
        stored = RowKey{kTable, QStringLiteral("auto"), *typed.autoId};
    DocumentWriteGuard guard(connection, stored, typed.rentalNumber);

    const std::optional<QSqlRecord> vehicle = FindVehicle(connection, typed.vehicleCode);
    if (!vehicle)
        return RentSaveResult::refused(RentSaveOutcome::VehicleNotFound);
    const std::optional<RentRow> before = typed.autoId ? ReadRental(connection, *typed.autoId) : std::nullopt;
    if (typed.autoId && !before)
        DocumentWriteGuard::requireRow(0, typed.rentalNumber);
    if (before && read && !(*before == *read))
        throw DbError(DbErrorKind::ChangedByOtherUser, lock_texts::kChangedByOther);

    RentRow row = typed;
    row.quantity = 1;
    row.vehicleCode = vehicle->value(QStringLiteral("pro_no")).toString();
    row.vehicleName = vehicle->value(QStringLiteral("pro_name")).toString();
    row.vehicleType = vehicle->value(QStringLiteral("pro_type")).toString();
    row.taxRate = vehicle->value(QStringLiteral("tax_rate")).toDouble();
    row.due = RentDueDate(today, vehicle->value(QStringLiteral("rent_d")).toDouble());
    const RentFigures figures = row.figures(setup.haveVat, setup.typeVat);
    row.charge = figures.charge;
    row.total = figures.total;
    row.tax = figures.tax;
    row.grandTotal = figures.grandTotal;
    row.media = QStringLiteral("5");
    row.otherNumber.clear();
    row.renterCode.clear();
    row.address1.clear();
    row.ok = QStringLiteral("1");

    if (before) {
        // What the return recorded stays as stored: editing the particulars of a returned rental
        // must not put a vehicle that is back in the lot out on rent again.
        row.rentalNumber = before->rentalNumber;
        row.returnNumber = before->returnNumber;
        row.fineNumber = before->fineNumber;
        row.returned = before->returned;
        row.mileReturn = before->mileReturn;
        row.fineRate = before->fineRate;
        row.fineUnits = before->fineUnits;
        row.fineAmount = before->fineAmount;
        row.status = before->status;
        row.stockPost = before->stockPost;
        row.stockReturn = before->stockReturn;
        row.fuelReturn = before->fuelReturn;
    } else {
        row.returnNumber.clear();
        row.fineNumber.clear();
        row.returned = QDateTime();
        row.fineRate = vehicle->value(QStringLiteral("fine_c")).toDouble();
        row.fineUnits = 0;
        row.fineAmount = 0;
        row.status = RentStatusCode(RentStatus::Out);
        row.stockPost = kRentStockOut;
        row.stockReturn = 0;
        row.fuelReturn = 0;
    }

    const bool takesVehicle = !before || (before->isOut() && before->vehicleCode != row.vehicleCode);
    if (takesVehicle) {
        RentCheck why = RentCheck::Rentable;
        if (!guard.claim({rentClaim(row.vehicleCode, typed.autoId, why)}))
            return RentSaveResult::refused(outcomeOf(why));
        // Read under the same vehicle lock that bookings take.
        const QDateTime begin = row.borrowed.isValid() ? row.borrowed : today.startOfDay();
        const std::optional<Occupation> clash =
            FirstClash(connection, row.vehicleCode, begin, RentalDueBack(begin, std::max(row.days, 1.0)),
                       begin, fromBooking);
        if (clash && clash->kind == Occupation::Kind::Booking)
            return RentSaveResult::refused(RentSaveOutcome::Booked);
    }

    RentSaveResult result;
    if (before) {
        writeRow(connection, row);
        result.autoId = *row.autoId;
        result.rentalNumber = row.rentalNumber;
    } else {
        const std::optional<QString> number =
            SaveWithNewNumber(connection, setup.series(RentNumber::Rental), [&](const QString& drawn) {
                row.rentalNumber = drawn;
                writeRow(connection, row);
            });
        if (!number)
            return RentSaveResult::refused(RentSaveOutcome::NumberRefused);
        result.rentalNumber = *number;
        result.autoId = lastInsertedId(connection, *number);
        if (fromBooking)
            MarkBookingRented(connection, *fromBooking, *number);
    }
    guard.commit();
    return result;
}

ReturnSaveResult SaveReturn(Connection& connection, const RentSetup& setup, const ReturnEntry& entry)
{
    DocumentWriteGuard guard(connection, RowKey{kTable, QStringLiteral("auto"), entry.autoId},
                             entry.rentalNumber);
    const std::optional<RentRow> stored = ReadRental(connection, entry.autoId);
    if (!stored)
        DocumentWriteGuard::requireRow(0, entry.rentalNumber);

    QList<NumberSeries> drawn;
    if (stored->returnNumber.isEmpty())
        drawn.append(setup.series(RentNumber::Return));
    if (entry.lateFlag)
        drawn.append(setup.series(RentNumber::Fine));
    const FineResult judged =
        FineComputation(stored->borrowed, entry.returned, stored->days, stored->fineRate);

    ReturnSaveResult result;
    result.status = judged.status;
    const auto numbers = SaveWithNewNumbers(connection, drawn, [&](const QStringList& numbers) {
        qsizetype next = 0;
        result.returnNumber = stored->returnNumber.isEmpty() ? numbers.at(next++) : stored->returnNumber;
        result.fineNumber = entry.lateFlag ? numbers.at(next++) : stored->fineNumber;
        const int touched = UpdateStatement(connection, kTable,
                                            {{QStringLiteral("r_bill"), result.returnNumber},
                                             {QStringLiteral("f_bill"), result.fineNumber},
                                             {QStringLiteral("d_return"), StoredRentTime(entry.returned)},
                                             {QStringLiteral("mile_return"), entry.mileReturn},
                                             {QStringLiteral("fuel_return"), entry.fuelReturn},
                                             {QStringLiteral("fine_r"), entry.fineUnits},
                                             {QStringLiteral("fine_bath"), entry.fineAmount},
                                             {QStringLiteral("stk_post"), 0.0},
                                             {QStringLiteral("stk_ret"), kRentStockBack},
                                             {QStringLiteral("f_end"), RentStatusCode(judged.status)},
                                             {QStringLiteral("f_ok"), QStringLiteral("1")},
                                             {QStringLiteral("rent_memo"), entry.memo}},
                                            {{QStringLiteral("auto"), entry.autoId}})
                                .exec();
        DocumentWriteGuard::requireRow(touched, stored->rentalNumber);
    });
    if (!numbers)
        return {};
    guard.commit();
    result.saved = true;
    return result;
}

void DeleteRental(Connection& connection, int autoId)
{
    Sql(connection)
        .add(QStringLiteral(" delete from v_rent "))
        .add(QStringLiteral(" where auto =:pid "))
        .bind(QStringLiteral("pid"), autoId)
        .exec();
}

Rows EarlierRenters(Connection& connection)
{
    return Sql(connection)
        .add(QStringLiteral(" select distinct m_code, m_name, v_rent.national, country, "))
        .add(QStringLiteral(" passport, lic_no, credit_card, m_hotel, m_room_no, m_add2, m_add4, "))
        .add(QStringLiteral(" m_zip, m_tel, m_fax, m_mobile, agent, magazine, prev_cust from v_rent "))
        .add(QStringLiteral(" order by m_name "))
        .open();
}

Rows DriverList(Connection& connection)
{
    return Sql(connection)
        .add(QStringLiteral(" select cust_no, cust_name from driver_man order by cust_no "))
        .open();
}

Rows RentalVehicleList(Connection& connection, VehicleListing listing)
{
    // The same two checks as CheckRentable, per vehicle in one statement, so that the clerk sees
    // before choosing what the choice would be told.
    Sql statement(connection);
    statement.add(QStringLiteral(" select pro_no, pro_name, tax_rate, rent_state from ( "))
        .add(QStringLiteral("  select p.pro_no, p.pro_name, p.tax_rate, case "))
        .add(QStringLiteral(
            "   when exists (select 1 from v_rent r where r.v_code = p.pro_no and r.f_end = '1') "))
        .add(QStringLiteral("    then 1 "))
        .add(QStringLiteral("   when (select coalesce(sum(o.pro_qty), 0) from order1 o "))
        .add(QStringLiteral("          where o.pro_no = p.pro_no and o.stk_post = 2.00) "))
        .add(QStringLiteral("      - (select coalesce(sum(i.pro_qty), 0) from invoice1 i "))
        .add(QStringLiteral("          where i.pro_no = p.pro_no and i.stk_post = 1.00) "))
        .add(QStringLiteral("      - (select coalesce(sum(r.qty), 0) from v_rent r "))
        .add(QStringLiteral("          where r.v_code = p.pro_no and r.stk_post = 1.00) > 0 "))
        .add(QStringLiteral("    then 0 else 2 end as rent_state "))
        .add(QStringLiteral("  from project p) vehicles "));
    if (listing == VehicleListing::Rentable)
        statement.add(QStringLiteral(" where rent_state = 0 "));
    return statement.add(QStringLiteral(" order by pro_name ")).open();
}

Rows RentalSearchList(Connection& connection, const QString& orderColumn)
{
    static const QStringList kOrders{QStringLiteral("v_date"), QStringLiteral("v_bill"),
                                     QStringLiteral("r_bill"), QStringLiteral("m_name"),
                                     QStringLiteral("v_code"), QStringLiteral("m_hotel")};
    const QString order = kOrders.contains(orderColumn) ? orderColumn : kOrders.constFirst();
    return Sql(connection)
        .add(QStringLiteral(" select auto, v_bill, v_date, r_bill, m_name, v_code, m_hotel from v_rent "))
        .add(QStringLiteral(" order by %1, auto ").arg(order))
        .open();
}

namespace {

QStringList names(Connection& connection, const QString& statement)
{
    const Rows rows = Sql(connection).add(statement).open();
    QStringList result;
    for (qsizetype row = 0; row < rows.size(); ++row)
        result.append(rows.value(row, 0).toString());
    return result;
}

} // namespace

QStringList NationNames(Connection& connection)
{
    return names(connection, QStringLiteral(" select nation_name from nation order by nation_name "));
}

QStringList CountryNames(Connection& connection)
{
    return names(connection, QStringLiteral(" select country_name from country order by country_name "));
}

} // namespace vt
