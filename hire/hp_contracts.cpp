#include "hire/hp_contracts.h"

#include "data/company_settings.h"
#include "data/decimal_text.h"
#include "data/document_write.h"
#include "data/numbering.h"
#include "data/sql.h"
#include "data/tovifunc.h"

#include <QLocale>

namespace vt {

namespace {

const QString kContracts = QStringLiteral("hp_contract");
const NumberSeries kContractSeries{kContracts, QStringLiteral("hp_no"), QStringLiteral("HPCT1")};
const NumberSeries kReceiptSeries{QStringLiteral("hp_rcpt"), QStringLiteral("rcpt_no"), QStringLiteral("HPRC2")};
constexpr double kCompanyVatRate = 7.0;

QString bahtText(Satang satang)
{
    return AmountText(ToBaht(satang));
}

QDate dateOf(const Rows& rows, qsizetype row, const QString& column)
{
    return rows.value(row, column).toDate();
}

Satang moneyOf(const Rows& rows, qsizetype row, const QString& column)
{
    return ToSatang(rows.number(row, column));
}

struct RuleField
{
    const char* name;
    double HpRules::*number;
};
const RuleField kRuleNumbers[] = {
    {"hp_cap_used", &HpRules::capUsedCar},
    {"hp_cap_new", &HpRules::capNewCar},
    {"hp_cap_moto", &HpRules::capMotorcycle},
    {"hp_disc_1", &HpRules::discountFirstThird},
    {"hp_disc_2", &HpRules::discountSecondThird},
    {"hp_disc_3", &HpRules::discountLastThird},
    {"hp_late_extra", &HpRules::lateExtra},
    {"hp_late_cap", &HpRules::lateCap},
};
struct RuleCount
{
    const char* name;
    int HpRules::*count;
};
const RuleCount kRuleCounts[] = {
    {"hp_late_grace", &HpRules::lateGraceDays},
    {"hp_notice_days", &HpRules::noticeDays},
    {"hp_missed", &HpRules::missedToEnd},
};

HpContract contractFrom(const Rows& rows)
{
    HpContract c;
    c.number = rows.text(0, QStringLiteral("hp_no"));
    c.date = dateOf(rows, 0, QStringLiteral("hp_date"));
    c.saleNumber = rows.text(0, QStringLiteral("inv_no"));
    c.hirerCode = rows.text(0, QStringLiteral("cust_no"));
    c.hirerName = rows.text(0, QStringLiteral("cust_name"));
    c.guarantorCode = rows.text(0, QStringLiteral("guar_no"));
    c.guarantorName = rows.text(0, QStringLiteral("guar_name"));
    c.vehicleCode = rows.text(0, QStringLiteral("pro_no"));
    c.vehicleName = rows.text(0, QStringLiteral("pro_name"));
    c.kind = HpVehicleKind(qBound(0, rows.value(0, QStringLiteral("veh_kind")).toInt(), 2));
    c.cashPrice = moneyOf(rows, 0, QStringLiteral("cash_price"));
    c.downPayment = moneyOf(rows, 0, QStringLiteral("down_pay"));
    c.quotedFlat = rows.value(0, QStringLiteral("quoted_flat")).toInt() != 0;
    c.terms.financed = moneyOf(rows, 0, QStringLiteral("financed"));
    c.terms.months = rows.value(0, QStringLiteral("months")).toInt();
    c.terms.flatRate = rows.number(0, QStringLiteral("flat_rate"));
    c.terms.effectiveRate = rows.number(0, QStringLiteral("eff_rate"));
    c.terms.instalment = moneyOf(rows, 0, QStringLiteral("instal"));
    c.terms.vatRate = rows.number(0, QStringLiteral("vat_rate"));
    c.terms.firstDue = dateOf(rows, 0, QStringLiteral("first_due"));
    c.event = HpEvent(qBound(0, rows.value(0, QStringLiteral("hp_state")).toInt(), 4));
    c.eventDate = dateOf(rows, 0, QStringLiteral("state_date"));
    c.noticeDate = dateOf(rows, 0, QStringLiteral("notice_date"));
    return c;
}

bool exists(Connection& connection, const QString& table, const QString& column, const QString& key)
{
    return !Sql(connection)
                .add(QStringLiteral(" select %1 from %2 where %1 = :key ").arg(column, table))
                .bind(QStringLiteral("key"), key)
                .open()
                .isEmpty();
}

void setEvent(Connection& connection, const QString& contract, HpEvent event, const QDate& day)
{
    DocumentWriteGuard::requireRow(
        Sql(connection)
            .add(QStringLiteral(" update hp_contract set hp_state = :state, state_date = :day where hp_no = :no "))
            .bind(QStringLiteral("state"), int(event))
            .bind(QStringLiteral("day"), day)
            .bind(QStringLiteral("no"), contract)
            .exec(),
        contract);
}

// The contract locked for a write, read again under the lock.
struct Locked
{
    DocumentWriteGuard guard;
    HpContract contract;
    Locked(Connection& connection, const QString& number)
        : guard(connection, RowKey{kContracts, QStringLiteral("hp_no"), number}),
          contract(*LoadHpContract(connection, number))
    {
    }
};

void writeReceipt(Connection& connection, const HpReceipt& receipt, const QString& number)
{
    Sql::insert(connection, QStringLiteral("hp_rcpt"),
                {{QStringLiteral("rcpt_no"), number},
                 {QStringLiteral("hp_no"), receipt.contract},
                 {QStringLiteral("rcpt_date"), receipt.date},
                 {QStringLiteral("method"), int(receipt.method)},
                 {QStringLiteral("amount"), ToBaht(receipt.amount)},
                 {QStringLiteral("late_fee"), ToBaht(receipt.lateFee)},
                 {QStringLiteral("discount"), ToBaht(receipt.discount)},
                 {QStringLiteral("vat"), ToBaht(receipt.vat)},
                 {QStringLiteral("total"), ToBaht(receipt.total)},
                 {QStringLiteral("tax_inv"), receipt.taxInvoice ? 1 : 0}});
    for (const HpReceiptLine& line : receipt.lines)
        Sql::insert(connection, QStringLiteral("hp_pay"),
                    {{QStringLiteral("rcpt_no"), number},
                     {QStringLiteral("hp_no"), receipt.contract},
                     {QStringLiteral("inst_no"), line.instalment},
                     {QStringLiteral("amount"), ToBaht(line.amount)},
                     {QStringLiteral("late_fee"), ToBaht(line.lateFee)},
                     {QStringLiteral("vat"), ToBaht(line.vat)}});
}

void addToInstalment(Connection& connection, const QString& contract, int instalment, Satang amount,
                     const QDate& lateTo)
{
    DocumentWriteGuard::requireRow(Sql(connection)
                                       .add(QStringLiteral(" update hp_instal set paid = paid + :amount, "
                                                           " late_to = :late_to "
                                                           " where hp_no = :no and inst_no = :inst "))
                                       .bind(QStringLiteral("amount"), ToBaht(amount))
                                       .bind(QStringLiteral("late_to"), lateTo)
                                       .bind(QStringLiteral("no"), contract)
                                       .bind(QStringLiteral("inst"), instalment)
                                       .exec(),
                                   contract);
}

// The VAT inside `amount` paid on an instalment, in the instalment's own proportion.
Satang vatIn(Satang amount, const HpInstalment& row)
{
    return row.total() == 0 ? 0 : Satang(std::llround(static_cast<long double>(amount) * row.vat / row.total()));
}

int lateDays(const HpInstalment& row, const QDate& lateTo, const QDate& day)
{
    const QDate from = lateTo.isValid() && lateTo > row.due ? lateTo : row.due;
    return int(from.daysTo(day));
}

std::optional<QString> saveReceipt(Connection& connection, HpReceipt& receipt)
{
    const auto number =
        SaveWithNewNumber(connection, kReceiptSeries, [&](const QString& drawn) { writeReceipt(connection, receipt, drawn); });
    if (!number)
        return numbering_texts::kCannotNumber;
    receipt.number = *number;
    return std::nullopt;
}

} // namespace

QString HpStateText(HpState state)
{
    switch (state) {
    case HpState::Current:
        return QStringLiteral("ปกติ");
    case HpState::Overdue:
        return QStringLiteral("ค้างชำระ");
    case HpState::Missed:
        return QStringLiteral("ค้างชำระ 3 งวดติดต่อกัน");
    case HpState::Repossessed:
        return QStringLiteral("ยึดรถคืนแล้ว");
    case HpState::BoughtBack:
        return QStringLiteral("ไถ่ถอนรถคืนแล้ว");
    case HpState::Sold:
        return QStringLiteral("ขายรถที่ยึดแล้ว");
    case HpState::Closed:
        return QStringLiteral("ปิดสัญญาแล้ว");
    }
    return {};
}

QString HpPayMethodText(HpPayMethod method)
{
    switch (method) {
    case HpPayMethod::Cash:
        return QStringLiteral("เงินสด");
    case HpPayMethod::Transfer:
        return QStringLiteral("โอนเงิน");
    case HpPayMethod::PromptPay:
        return QStringLiteral("พร้อมเพย์");
    }
    return {};
}

HpContract WithTerms(HpContract contract, double rate, bool rateIsFlat, int months, const QDate& firstDue,
                     double vatRate)
{
    const Satang financed = contract.cashPrice - contract.downPayment;
    contract.quotedFlat = rateIsFlat;
    contract.terms = rateIsFlat ? TermsFromFlat(financed, months, rate, vatRate, firstDue)
                                : TermsFromEffective(financed, months, rate, vatRate, firstDue);
    return contract;
}

std::optional<QString> HpContractRefusal(const HpContract& contract, const HpRules& rules)
{
    if (contract.hirerCode.trimmed().isEmpty())
        return QStringLiteral("ยังไม่ได้เลือกผู้เช่าซื้อ");
    if (!contract.guarantorCode.isEmpty() && contract.guarantorCode == contract.hirerCode)
        return QStringLiteral("ผู้ค้ำประกันต้องไม่ใช่ผู้เช่าซื้อคนเดียวกัน");
    if (contract.vehicleCode.trimmed().isEmpty())
        return QStringLiteral("ยังไม่ได้เลือกรถที่เช่าซื้อ");
    if (contract.cashPrice <= 0)
        return QStringLiteral("ราคาเงินสดต้องมากกว่าศูนย์");
    if (contract.downPayment < 0 || contract.downPayment >= contract.cashPrice)
        return QStringLiteral("เงินดาวน์ต้องไม่ติดลบ และน้อยกว่าราคาเงินสด");
    if (contract.terms.months < 1 || contract.terms.months > 120)
        return QStringLiteral("จำนวนงวดต้องอยู่ระหว่าง 1 ถึง 120 งวด");
    if (contract.terms.flatRate < 0 || contract.terms.effectiveRate < 0)
        return QStringLiteral("อัตราดอกเบี้ยต้องไม่ติดลบ");
    if (!contract.date.isValid() || !contract.terms.firstDue.isValid() || contract.terms.firstDue < contract.date)
        return QStringLiteral("วันครบกำหนดงวดแรกต้องไม่ก่อนวันทำสัญญา");
    return HpRateRefusal(contract.terms.effectiveRate, contract.kind, rules);
}

HpRules ReadHpRules(Connection& connection)
{
    HpRules rules;
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select opt_name, opt_value from company_options "
                                              " where opt_name like 'hp\\_%' escape '\\' "))
                          .open();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString name = rows.text(row, QStringLiteral("opt_name"));
        const std::optional<double> value = ReadNumber(rows.text(row, QStringLiteral("opt_value")));
        if (!value || *value < 0)
            continue;
        for (const RuleField& field : kRuleNumbers)
            if (name == QLatin1String(field.name))
                rules.*field.number = *value;
        for (const RuleCount& field : kRuleCounts)
            if (name == QLatin1String(field.name))
                rules.*field.count = int(*value);
    }
    return rules;
}

void WriteHpRules(Connection& connection, const HpRules& rules)
{
    Transaction transaction(connection);
    QList<std::pair<QString, QString>> values;
    for (const RuleField& field : kRuleNumbers)
        values.append({QLatin1String(field.name), QString::number(rules.*field.number)});
    for (const RuleCount& field : kRuleCounts)
        values.append({QLatin1String(field.name), QString::number(rules.*field.count)});
    for (const auto& [name, value] : std::as_const(values)) {
        Sql(connection)
            .add(QStringLiteral(" delete from company_options where opt_name = :name "))
            .bind(QStringLiteral("name"), name)
            .exec();
        Sql::insert(connection, QStringLiteral("company_options"),
                    {{QStringLiteral("opt_name"), name}, {QStringLiteral("opt_value"), value}});
    }
    transaction.commit();
}

double HpVatRate(Connection& connection)
{
    return ReadCompanySettings(connection).taxSystem == TaxSystem::ValueAdded ? kCompanyVatRate : 0;
}

HpSaved SaveHpContract(Connection& connection, const HpContract& contract, const HpRules& rules)
{
    if (const auto refusal = HpContractRefusal(contract, rules))
        return {{}, *refusal};
    Transaction transaction(connection);
    // The vehicle's row is the lock two workstations writing contracts for it meet at.
    Sql vehicle(connection);
    vehicle.add(QStringLiteral(" select pro_no from project where pro_no = :no "));
    if (connection.engine() == Engine::PostgreSQL)
        vehicle.add(QStringLiteral(" for update "));
    if (vehicle.bind(QStringLiteral("no"), contract.vehicleCode).open().isEmpty())
        return HpSaved{{}, QStringLiteral("ไม่พบรถรหัส %1 ในทะเบียนรถ").arg(contract.vehicleCode)};
    if (!exists(connection, QStringLiteral("customer"), QStringLiteral("cust_no"), contract.hirerCode))
        return HpSaved{{}, QStringLiteral("ไม่พบผู้เช่าซื้อรหัส %1 ในทะเบียนลูกค้า").arg(contract.hirerCode)};
    if (!contract.guarantorCode.isEmpty() &&
        !exists(connection, QStringLiteral("customer"), QStringLiteral("cust_no"), contract.guarantorCode))
        return HpSaved{{}, QStringLiteral("ไม่พบผู้ค้ำประกันรหัส %1 ในทะเบียนลูกค้า").arg(contract.guarantorCode)};
    const Rows open = Sql(connection)
                          .add(QStringLiteral(" select hp_no from hp_contract where pro_no = :no "
                                              " and hp_state in (0, 1) "))
                          .bind(QStringLiteral("no"), contract.vehicleCode)
                          .open();
    if (!open.isEmpty())
        return HpSaved{{}, QStringLiteral("รถรหัส %1 อยู่ในสัญญาเช่าซื้อ %2 ที่ยังไม่ปิด")
            .arg(contract.vehicleCode, open.text(0, QStringLiteral("hp_no")))};

    const QList<HpInstalment> table = PaymentTable(contract.terms);
    const auto number = SaveWithNewNumber(connection, kContractSeries, [&](const QString& drawn) {
        Sql::insert(connection, kContracts,
                    {{QStringLiteral("hp_no"), drawn},
                     {QStringLiteral("hp_date"), contract.date},
                     {QStringLiteral("inv_no"), contract.saleNumber},
                     {QStringLiteral("cust_no"), contract.hirerCode},
                     {QStringLiteral("cust_name"), contract.hirerName},
                     {QStringLiteral("guar_no"), contract.guarantorCode},
                     {QStringLiteral("guar_name"), contract.guarantorName},
                     {QStringLiteral("pro_no"), contract.vehicleCode},
                     {QStringLiteral("pro_name"), contract.vehicleName},
                     {QStringLiteral("veh_kind"), int(contract.kind)},
                     {QStringLiteral("cash_price"), ToBaht(contract.cashPrice)},
                     {QStringLiteral("down_pay"), ToBaht(contract.downPayment)},
                     {QStringLiteral("financed"), ToBaht(contract.terms.financed)},
                     {QStringLiteral("months"), contract.terms.months},
                     {QStringLiteral("quoted_flat"), contract.quotedFlat ? 1 : 0},
                     {QStringLiteral("flat_rate"), contract.terms.flatRate},
                     {QStringLiteral("eff_rate"), contract.terms.effectiveRate},
                     {QStringLiteral("instal"), ToBaht(contract.terms.instalment)},
                     {QStringLiteral("vat_rate"), contract.terms.vatRate},
                     {QStringLiteral("first_due"), contract.terms.firstDue},
                     {QStringLiteral("hp_state"), int(HpEvent::None)}});
        for (const HpInstalment& row : table)
            Sql::insert(connection, QStringLiteral("hp_instal"),
                        {{QStringLiteral("hp_no"), drawn},
                         {QStringLiteral("inst_no"), row.number},
                         {QStringLiteral("due_date"), row.due},
                         {QStringLiteral("amount"), ToBaht(row.amount)},
                         {QStringLiteral("principal"), ToBaht(row.principal)},
                         {QStringLiteral("interest"), ToBaht(row.interest)},
                         {QStringLiteral("vat"), ToBaht(row.vat)},
                         {QStringLiteral("balance"), ToBaht(row.balanceAfter)},
                         {QStringLiteral("paid"), 0.0}});
    });
    if (!number)
        return {}; // the user has been told
    transaction.commit();
    return {*number, {}};
}

std::optional<HpContract> LoadHpContract(Connection& connection, const QString& number)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from hp_contract where hp_no = :no "))
                          .bind(QStringLiteral("no"), number)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return contractFrom(rows);
}

HpStanding StandingOn(Connection& connection, const HpContract& contract, const QDate& day, const HpRules& rules)
{
    HpStanding standing;
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from hp_instal where hp_no = :no order by inst_no "))
                          .bind(QStringLiteral("no"), contract.number)
                          .open();
    QDate oldestDue;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        HpInstalment row;
        row.number = rows.value(r, QStringLiteral("inst_no")).toInt();
        row.due = dateOf(rows, r, QStringLiteral("due_date"));
        row.amount = moneyOf(rows, r, QStringLiteral("amount"));
        row.principal = moneyOf(rows, r, QStringLiteral("principal"));
        row.interest = moneyOf(rows, r, QStringLiteral("interest"));
        row.vat = moneyOf(rows, r, QStringLiteral("vat"));
        row.balanceAfter = moneyOf(rows, r, QStringLiteral("balance"));
        const Satang paid = moneyOf(rows, r, QStringLiteral("paid"));
        const QDate lateTo = dateOf(rows, r, QStringLiteral("late_to"));
        standing.table.append(row);
        standing.paid.append(paid);
        standing.lateTo.append(lateTo);
        standing.paidTotal += paid;
        const Satang unpaid = qMax<Satang>(0, row.total() - paid);
        standing.owedTotal += unpaid;
        if (unpaid > 0) {
            standing.principalLeft += row.principal;
            if (standing.oldestUnpaid == 0)
                standing.oldestUnpaid = row.number;
        }
        if (unpaid > 0 && row.due < day) {
            ++standing.missed;
            standing.overdue += unpaid;
            standing.lateCharges += LateCharge(unpaid, lateDays(row, lateTo, day), contract.terms.effectiveRate, rules);
            if (!oldestDue.isValid())
                oldestDue = row.due;
        }
    }
    standing.daysOverdue = oldestDue.isValid() ? int(oldestDue.daysTo(day)) : 0;
    if (contract.noticeDate.isValid())
        standing.sellFrom = contract.noticeDate.addDays(rules.noticeDays);
    switch (contract.event) {
    case HpEvent::Repossessed:
        standing.state = HpState::Repossessed;
        break;
    case HpEvent::BoughtBack:
        standing.state = HpState::BoughtBack;
        break;
    case HpEvent::Sold:
        standing.state = HpState::Sold;
        break;
    case HpEvent::PaidOff:
        standing.state = HpState::Closed;
        break;
    case HpEvent::None:
        standing.state = standing.owedTotal == 0            ? HpState::Closed
                         : standing.missed >= rules.missedToEnd ? HpState::Missed
                         : standing.missed > 0                  ? HpState::Overdue
                                                                : HpState::Current;
        break;
    }
    return standing;
}

std::variant<HpReceipt, QString> RecordHpPayment(Connection& connection, const QString& contract, Satang amount,
                                                 HpPayMethod method, const QDate& day, Satang paidSeen,
                                                 const HpRules& rules)
{
    if (amount <= 0)
        return hp_texts::kAmountNotPositive;
    if (!LoadHpContract(connection, contract))
        return hp_texts::kNoContract.arg(contract);
    Locked locked(connection, contract);
    const HpStanding standing = StandingOn(connection, locked.contract, day, rules);
    if (standing.paidTotal != paidSeen)
        return hp_texts::kChangedMeanwhile;
    if (locked.contract.event != HpEvent::None || standing.owedTotal == 0)
        return hp_texts::kNotActive.arg(contract, HpStateText(standing.state));
    if (amount > standing.owedTotal + standing.lateCharges)
        return hp_texts::kAmountTooLarge.arg(bahtText(amount), bahtText(standing.owedTotal + standing.lateCharges));

    HpReceipt receipt;
    receipt.contract = contract;
    receipt.date = day;
    receipt.method = method;
    Satang remaining = amount;
    for (qsizetype i = 0; i < standing.table.size() && remaining > 0; ++i) {
        const HpInstalment& row = standing.table.at(i);
        const Satang unpaid = row.total() - standing.paid.at(i);
        if (unpaid <= 0)
            continue;
        HpReceiptLine line;
        line.instalment = row.number;
        QDate lateTo = standing.lateTo.at(i);
        if (row.due < day) {
            // Whatever of the charge this payment cannot reach is let go, never carried on: the
            // next payment counts its days from today only.
            const Satang fee = LateCharge(unpaid, lateDays(row, lateTo, day), locked.contract.terms.effectiveRate, rules);
            line.lateFee = qMin(fee, remaining);
            remaining -= line.lateFee;
            if (fee > 0)
                lateTo = day;
        }
        line.amount = qMin(unpaid, remaining);
        remaining -= line.amount;
        line.vat = vatIn(line.amount, row);
        if (line.amount > 0 || line.lateFee > 0) {
            addToInstalment(connection, contract, row.number, line.amount, lateTo);
            receipt.lines.append(line);
            receipt.amount += line.amount;
            receipt.lateFee += line.lateFee;
            receipt.vat += line.vat;
        }
    }
    receipt.total = receipt.amount + receipt.lateFee;
    receipt.taxInvoice = receipt.vat > 0;
    if (const auto refusal = saveReceipt(connection, receipt))
        return *refusal;
    locked.guard.commit();
    return receipt;
}

std::variant<HpReceipt, QString> PayOffHpContract(Connection& connection, const QString& contract,
                                                  HpPayMethod method, const QDate& day, Satang paidSeen,
                                                  const HpRules& rules)
{
    if (!LoadHpContract(connection, contract))
        return hp_texts::kNoContract.arg(contract);
    Locked locked(connection, contract);
    const HpStanding standing = StandingOn(connection, locked.contract, day, rules);
    if (standing.paidTotal != paidSeen)
        return hp_texts::kChangedMeanwhile;
    const HpEvent event = locked.contract.event;
    if ((event != HpEvent::None && event != HpEvent::Repossessed) || standing.owedTotal == 0)
        return hp_texts::kNotActive.arg(contract, HpStateText(standing.state));

    const HpPayoff payoff =
        PayoffOn(standing.table, standing.paid, day, locked.contract.terms.vatRate, rules);
    HpReceipt receipt;
    receipt.contract = contract;
    receipt.date = day;
    receipt.method = method;
    for (qsizetype i = 0; i < standing.table.size(); ++i) {
        const HpInstalment& row = standing.table.at(i);
        const Satang unpaid = row.total() - standing.paid.at(i);
        if (unpaid <= 0)
            continue;
        HpReceiptLine line;
        line.instalment = row.number;
        line.amount = unpaid;
        if (row.due < day)
            line.lateFee =
                LateCharge(unpaid, lateDays(row, standing.lateTo.at(i), day), locked.contract.terms.effectiveRate, rules);
        line.vat = row.due <= day ? vatIn(unpaid, row) : 0;
        addToInstalment(connection, contract, row.number, unpaid, day);
        receipt.lines.append(line);
        receipt.amount += line.amount;
        receipt.lateFee += line.lateFee;
        receipt.vat += line.vat;
    }
    receipt.vat += payoff.vat;
    receipt.total = payoff.total + receipt.lateFee;
    receipt.discount = receipt.amount + receipt.lateFee - receipt.total;
    receipt.taxInvoice = receipt.vat > 0;
    setEvent(connection, contract, event == HpEvent::Repossessed ? HpEvent::BoughtBack : HpEvent::PaidOff, day);
    if (const auto refusal = saveReceipt(connection, receipt))
        return *refusal;
    locked.guard.commit();
    return receipt;
}

std::optional<HpReceipt> LoadHpReceipt(Connection& connection, const QString& number)
{
    const Rows head = Sql(connection)
                          .add(QStringLiteral(" select * from hp_rcpt where rcpt_no = :no "))
                          .bind(QStringLiteral("no"), number)
                          .open();
    if (head.isEmpty())
        return std::nullopt;
    HpReceipt receipt;
    receipt.number = number;
    receipt.contract = head.text(0, QStringLiteral("hp_no"));
    receipt.date = dateOf(head, 0, QStringLiteral("rcpt_date"));
    receipt.method = HpPayMethod(qBound(0, head.value(0, QStringLiteral("method")).toInt(), 2));
    receipt.amount = moneyOf(head, 0, QStringLiteral("amount"));
    receipt.lateFee = moneyOf(head, 0, QStringLiteral("late_fee"));
    receipt.discount = moneyOf(head, 0, QStringLiteral("discount"));
    receipt.vat = moneyOf(head, 0, QStringLiteral("vat"));
    receipt.total = moneyOf(head, 0, QStringLiteral("total"));
    receipt.taxInvoice = head.value(0, QStringLiteral("tax_inv")).toInt() != 0;
    const Rows lines = Sql(connection)
                           .add(QStringLiteral(" select * from hp_pay where rcpt_no = :no order by inst_no "))
                           .bind(QStringLiteral("no"), number)
                           .open();
    for (qsizetype r = 0; r < lines.size(); ++r)
        receipt.lines.append({lines.value(r, QStringLiteral("inst_no")).toInt(),
                              moneyOf(lines, r, QStringLiteral("amount")),
                              moneyOf(lines, r, QStringLiteral("late_fee")), moneyOf(lines, r, QStringLiteral("vat"))});
    return receipt;
}

std::optional<QString> RecordHpNotice(Connection& connection, const QString& contract, const QDate& day,
                                      const HpRules& rules)
{
    if (!LoadHpContract(connection, contract))
        return hp_texts::kNoContract.arg(contract);
    Locked locked(connection, contract);
    if (locked.contract.noticeDate.isValid())
        return std::nullopt; // a reprint keeps the first notice's date
    const HpStanding standing = StandingOn(connection, locked.contract, day, rules);
    if (locked.contract.event != HpEvent::None)
        return hp_texts::kNotActive.arg(contract, HpStateText(standing.state));
    if (standing.missed < rules.missedToEnd)
        return hp_texts::kNotEnoughMissed.arg(contract).arg(standing.missed).arg(rules.missedToEnd);
    DocumentWriteGuard::requireRow(Sql(connection)
                                       .add(QStringLiteral(" update hp_contract set notice_date = :day where hp_no = :no "))
                                       .bind(QStringLiteral("day"), day)
                                       .bind(QStringLiteral("no"), contract)
                                       .exec(),
                                   contract);
    locked.guard.commit();
    return std::nullopt;
}

std::optional<QString> RecordHpRepossession(Connection& connection, const QString& contract, const QDate& day,
                                            const HpRules& rules)
{
    if (!LoadHpContract(connection, contract))
        return hp_texts::kNoContract.arg(contract);
    Locked locked(connection, contract);
    if (locked.contract.event != HpEvent::None)
        return hp_texts::kNotActive.arg(contract, HpStateText(StandingOn(connection, locked.contract, day, rules).state));
    if (!locked.contract.noticeDate.isValid())
        return hp_texts::kNoNotice.arg(contract);
    setEvent(connection, contract, HpEvent::Repossessed, day);
    locked.guard.commit();
    return std::nullopt;
}

std::optional<QString> RecordHpSale(Connection& connection, const QString& contract, const QDate& day,
                                    const HpRules& rules)
{
    if (!LoadHpContract(connection, contract))
        return hp_texts::kNoContract.arg(contract);
    Locked locked(connection, contract);
    if (locked.contract.event != HpEvent::Repossessed)
        return hp_texts::kNotRepossessed.arg(contract);
    const QDate sellFrom = locked.contract.noticeDate.addDays(rules.noticeDays);
    if (day < sellFrom)
        return hp_texts::kTooEarlyToSell.arg(ThaiDateText(sellFrom)).arg(rules.noticeDays);
    setEvent(connection, contract, HpEvent::Sold, day);
    locked.guard.commit();
    return std::nullopt;
}

} // namespace vt
