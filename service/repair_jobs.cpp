#include "service/repair_jobs.h"

#include "data/document_write.h"
#include "data/lock_conflicts.h"
#include "data/process_state.h"
#include "data/table_statements.h"
#include "data/tovifunc.h"
#include "service/parts_stock.h"

namespace vt {

namespace {

const QString kCashTerm = QStringLiteral("สด");

RowKey jobRow(const QString& number)
{
    return {QStringLiteral("service"), QStringLiteral("serv_no"), number};
}

const QString kJobTable = QStringLiteral("service");

// Read under the job's lock: a cancelled job stays as it was issued.
void refuseCancelled(Connection& connection, const QString& number)
{
    if (ReadCancellation(connection, kJobTable, number))
        throw DbError(DbErrorKind::Other, cancel_texts::kCancelledDocument);
}

QString dateOrBlank(const QString& date)
{
    return date.trimmed().isEmpty() ? kBlankDateText : date;
}

// Columns a save works out from the lines and the mechanic rather than from what the clerk set.
const QStringList kWorkedOutColumns{QStringLiteral("pbill"),      QStringLiteral("sdisc"),
                                    QStringLiteral("stax"),       QStringLiteral("maker_no"),
                                    QStringLiteral("maker_perc"), QStringLiteral("for_maker"),
                                    QStringLiteral("sum"),        QStringLiteral("total")};

ColumnValues jobColumns(const RepairJobSetup& setup, const RepairJob& job, const QString& number,
                        const std::optional<Mechanic>& mechanic, const RepairJobAmounts& amounts)
{
    const QString returnDate = dateOrBlank(job.returnDate);
    return {
        {QStringLiteral("serv_no"), number},
        {QStringLiteral("pbill"), RepairBillingKey(returnDate, number, job.caretakerCode)},
        {QStringLiteral("of_no"), job.officeNo},
        {QStringLiteral("serv_date"), job.receivedDate},
        {QStringLiteral("cust_no"), job.caretakerCode},
        {QStringLiteral("cust_name"), job.caretakerName},
        {QStringLiteral("cust_cre"), job.creditTerm},
        {QStringLiteral("discount"), job.discount},
        {QStringLiteral("sdisc"), amounts.discountUsed},
        {QStringLiteral("tax"), setup.vat ? 7 : 0},
        {QStringLiteral("stax"), amounts.vat},
        {QStringLiteral("type"), QString()},
        {QStringLiteral("brand"), job.brand},
        {QStringLiteral("model"), job.model},
        {QStringLiteral("color"), job.color},
        {QStringLiteral("ser_no1"), job.vehicleCode},
        {QStringLiteral("ser_no2"), QString()},
        {QStringLiteral("locate"), QString()},
        {QStringLiteral("status"), job.condition},
        {QStringLiteral("damage"), job.damage},
        {QStringLiteral("recieve_no"), QString()},
        {QStringLiteral("maker_no"), mechanic ? mechanic->code : QString()},
        {QStringLiteral("maker_name"), job.mechanicName},
        {QStringLiteral("maker_perc"), mechanic ? mechanic->commission : 0.0},
        {QStringLiteral("for_maker"), amounts.makerShare},
        {QStringLiteral("eval_date"), dateOrBlank(job.appointmentDate)},
        {QStringLiteral("fini_date"), dateOrBlank(job.finishedDate)},
        {QStringLiteral("recv_date"), returnDate},
        {QStringLiteral("due_date"), dateOrBlank(job.dueDate)},
        {QStringLiteral("sum"), amounts.sum},
        {QStringLiteral("total"), amounts.total},
        {QStringLiteral("process"), int(job.stage)},
        {QStringLiteral("rem"), job.remark},
        {QStringLiteral("rem2"), job.workDone},
        {QStringLiteral("earnest"), 0.0},
        {QStringLiteral("service"), 0.0},
        {QStringLiteral("spart"), 0.0},
        {QStringLiteral("fp"), QString()},
        {QStringLiteral("f_ok"), QString()},
        {QStringLiteral("warn_term"), QString()},
        {QStringLiteral("warn_date"), QString()},
        {QStringLiteral("spr_no"), QStringLiteral("0")},
        {QStringLiteral("type_business"), QStringLiteral("0")},
        {QStringLiteral("fg_ok"), job.creditTerm == kCashTerm ? 1 : 0},
    };
}

// Inside a DocumentWriteGuard of the job, so the lines summed are all its lines.
void updateJobAmounts(Connection& connection, const QString& typeVat, const QString& number)
{
    const RepairJobAmounts amounts = StoredRepairJobAmounts(connection, number, typeVat);
    const int touched = Sql(connection)
                            .add(QStringLiteral(" update service "))
                            .add(QStringLiteral(" set sum=:psum,total=:ptotal,stax=:pstax,sdisc=:psdisc, "))
                            .add(QStringLiteral(" for_maker=:pfor_maker "))
                            .add(QStringLiteral(" where serv_no =:pserv_no "))
                            .bind(QStringLiteral("psum"), amounts.sum)
                            .bind(QStringLiteral("ptotal"), amounts.total)
                            .bind(QStringLiteral("pstax"), amounts.vat)
                            .bind(QStringLiteral("psdisc"), amounts.discountUsed)
                            .bind(QStringLiteral("pfor_maker"), amounts.makerShare)
                            .bind(QStringLiteral("pserv_no"), number)
                            .exec();
    DocumentWriteGuard::requireRow(touched, number);
}

StockClaim partClaim(const QString& code, double change)
{
    return {{QStringLiteral("product"), QStringLiteral("pro_no"), code}, change, [code](Connection& c) {
                return PartStockOnHand(c, code);
            }};
}

} // namespace

QString JobStageText(JobStage stage)
{
    switch (stage) {
    case JobStage::InRepair:
        return QStringLiteral("ระหว่างซ่อม");
    case JobStage::Finished:
        return QStringLiteral("เสร็จแล้ว");
    case JobStage::HandedBack:
        return QStringLiteral("ส่งคืน /ส่งงาน");
    }
    return {};
}

std::optional<Mechanic> FindMechanic(Connection& connection, const QString& name)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral("select mak_no, mak_name, mak_com from maker where mak_name =:q_t_name "))
            .bind(QStringLiteral("q_t_name"), name)
            .open();
    if (rows.isEmpty())
        return std::nullopt;
    return Mechanic{rows.text(0, QStringLiteral("mak_no")), rows.number(0, QStringLiteral("mak_com"))};
}

QStringList MechanicNames(Connection& connection)
{
    const Rows rows =
        Sql(connection).add(QStringLiteral("Select mak_name from maker order by mak_no")).open();
    QStringList names;
    for (qsizetype row = 0; row < rows.size(); ++row)
        names.append(rows.text(row, QStringLiteral("mak_name")));
    return names;
}

QString RepairBillingKey(const QString& returnDate, const QString& jobNumber, const QString& caretakerCode)
{
    const QString date = returnDate.leftJustified(10, QLatin1Char(' '));
    return QStringLiteral("0") + date.mid(8, 2) + date.mid(3, 2) + jobNumber.mid(4, 1) + caretakerCode;
}

std::optional<QString> SaveRepairJob(Connection& connection, const RepairJobSetup& setup,
                                     const RepairJob& job)
{
    const std::optional<Mechanic> mechanic = FindMechanic(connection, job.mechanicName);
    if (job.number.isEmpty()) {
        return SaveWithNewNumber(connection, setup.series(), [&](const QString& number) {
            InsertStatement(connection, QStringLiteral("service"),
                            jobColumns(setup, job, number, mechanic, {}))
                .exec();
        });
    }
    // The amounts are worked out under the job's lock, so a line written meanwhile is in them.
    DocumentWriteGuard guard(connection, jobRow(job.number));
    refuseCancelled(connection, job.number);
    const RepairJobAmounts amounts = RepairJobAmountsFor(
        RepairLinesOf(ReadRepairLines(connection, job.number)), RepairTaxModeOfJob(job.number, setup.typeVat),
        job.discount, mechanic ? mechanic->commission : 0.0);
    // What the clerk set must still be as it was read; the amounts are worked out again anyway.
    ColumnValues typed = jobColumns(setup, job, job.number, mechanic, amounts);
    ColumnValues compared;
    for (const auto& column : std::as_const(typed))
        if (!kWorkedOutColumns.contains(column.first))
            compared.append(column);
    const int touched =
        UpdateStatement(connection, QStringLiteral("service"), typed,
                        KeyAndReadValues({{QStringLiteral("serv_no"), job.number}}, compared, job.stored))
            .exec();
    // The row is there (the guard holds it), so no row touched means it was changed.
    if (touched == 0)
        throw DbError(DbErrorKind::ChangedByOtherUser, lock_texts::kChangedByOther);
    guard.commit();
    return job.number;
}

QSqlRecord ReadRepairJob(Connection& connection, const QString& jobNumber)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" Select * from service "))
                          .add(QStringLiteral(" Where serv_no =:mp_service_no "))
                          .bind(QStringLiteral("mp_service_no"), jobNumber)
                          .open();
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

Rows ReadRepairLines(Connection& connection, const QString& jobNumber)
{
    return Sql(connection)
        .add(QStringLiteral(" select * from service1 where serv_no =:p_serv_no order by auto "))
        .bind(QStringLiteral("p_serv_no"), jobNumber)
        .open();
}

QList<RepairLine> RepairLinesOf(const Rows& lines)
{
    QList<RepairLine> result;
    for (qsizetype row = 0; row < lines.size(); ++row)
        result.append(
            {lines.number(row, QStringLiteral("sum")), lines.number(row, QStringLiteral("tax_rate"))});
    return result;
}

RepairJobAmounts StoredRepairJobAmounts(Connection& connection, const QString& jobNumber,
                                        const QString& typeVat)
{
    const Rows job =
        Sql(connection)
            .add(QStringLiteral(" select discount, maker_perc from service where serv_no =:pserv_no "))
            .bind(QStringLiteral("pserv_no"), jobNumber)
            .open();
    if (job.isEmpty())
        return {};
    return RepairJobAmountsFor(
        RepairLinesOf(ReadRepairLines(connection, jobNumber)), RepairTaxModeOfJob(jobNumber, typeVat),
        job.number(0, QStringLiteral("discount")), job.number(0, QStringLiteral("maker_perc")));
}

RepairLineOutcome WriteRepairLine(Connection& connection, const QString& typeVat, const QString& jobNumber,
                                  const RepairLineInput& line)
{
    DocumentWriteGuard guard(connection, jobRow(jobNumber));
    refuseCancelled(connection, jobNumber);
    const QString vehicleCode =
        ReadRepairJob(connection, jobNumber).value(QStringLiteral("ser_no1")).toString();
    const bool draws = !IsServiceCharge(line.partCode);

    // The change to each part's stock from the line as stored now (read under the job's lock) to
    // the line as it will be.
    QList<StockClaim> claims;
    if (draws)
        claims.append(partClaim(line.partCode, -line.quantity));
    double taxRate = line.taxRate.value_or(0.0);
    if (line.autoId) {
        const Rows stored = Sql(connection)
                                .add(QStringLiteral(" select spr_no, qty, stk_post, tax_rate from service1 "))
                                .add(QStringLiteral(" where auto =:pauto and serv_no =:pserv_no "))
                                .bind(QStringLiteral("pauto"), *line.autoId)
                                .bind(QStringLiteral("pserv_no"), jobNumber)
                                .open();
        DocumentWriteGuard::requireRow(int(stored.size()), jobNumber);
        if (stored.number(0, QStringLiteral("stk_post")) == 1.0)
            claims.append(
                partClaim(stored.text(0, QStringLiteral("spr_no")), stored.number(0, QStringLiteral("qty"))));
        if (!line.taxRate)
            taxRate = stored.number(0, QStringLiteral("tax_rate"));
    }
    if (!guard.claim(claims))
        return RepairLineOutcome::NotEnoughStock;

    Sql statement(connection);
    if (line.autoId) {
        statement.add(QStringLiteral(" update service1 set "))
            .add(QStringLiteral(
                " serv_no=:pserv_no,pro_no=:ppro_no,qty=:pqty,spr_no=:pspr_no,descrip=:pdescrip, "))
            .add(QStringLiteral(
                " u_name=:pu_name,warn_term=:pwarn_term,warn_date=:pwarn_date,p_peru=:pp_peru, "))
            .add(QStringLiteral(
                " disc=:pdisc,sum=:psum,tax_rate=:ptax_rate,cut_stock=:pcut_stock,stk_post=:pstk_post "))
            .add(QStringLiteral(" where auto =:pauto "))
            .bind(QStringLiteral("pauto"), *line.autoId);
    } else {
        statement.add(QStringLiteral(" insert into service1 "))
            .add(QStringLiteral(
                " (serv_no,pro_no,qty,spr_no,descrip,u_name,warn_term,warn_date,p_peru,disc,sum, "))
            .add(QStringLiteral(" tax_rate,cut_stock,stk_post) "))
            .add(
                QStringLiteral(" values (:pserv_no,:ppro_no,:pqty,:pspr_no,:pdescrip,:pu_name,:pwarn_term, "))
            .add(QStringLiteral(" :pwarn_date,:pp_peru,:pdisc,:psum,:ptax_rate,:pcut_stock,:pstk_post) "));
    }
    statement.bind(QStringLiteral("pserv_no"), jobNumber)
        .bind(QStringLiteral("ppro_no"), vehicleCode)
        .bind(QStringLiteral("pqty"), line.quantity)
        .bind(QStringLiteral("pspr_no"), line.partCode)
        .bind(QStringLiteral("pdescrip"), line.partName)
        .bind(QStringLiteral("pu_name"), line.unit)
        .bind(QStringLiteral("pwarn_term"), QString())
        .bind(QStringLiteral("pwarn_date"), QString())
        .bind(QStringLiteral("pp_peru"), line.unitPrice)
        .bind(QStringLiteral("pdisc"), line.discountPercent)
        .bind(QStringLiteral("psum"), RepairLineSum(line.quantity, line.unitPrice, line.discountPercent))
        .bind(QStringLiteral("ptax_rate"), taxRate)
        .bind(QStringLiteral("pcut_stock"), QStringLiteral("1"))
        .bind(QStringLiteral("pstk_post"), draws ? 1.0 : 0.0);
    DocumentWriteGuard::requireRow(statement.exec(), jobNumber);
    updateJobAmounts(connection, typeVat, jobNumber);
    guard.commit();
    return RepairLineOutcome::Written;
}

void DeleteRepairLine(Connection& connection, const QString& typeVat, const QString& jobNumber, int autoId)
{
    DocumentWriteGuard guard(connection, jobRow(jobNumber));
    refuseCancelled(connection, jobNumber);
    DocumentWriteGuard::requireRow(Sql(connection)
                                       .add(QStringLiteral(" delete from service1 "))
                                       .add(QStringLiteral(" where auto =:pauto and serv_no =:pserv_no "))
                                       .bind(QStringLiteral("pauto"), autoId)
                                       .bind(QStringLiteral("pserv_no"), jobNumber)
                                       .exec(),
                                   jobNumber);
    updateJobAmounts(connection, typeVat, jobNumber);
    guard.commit();
}

JobDeleteOutcome DeleteRepairJob(Connection& connection, const QString& jobNumber)
{
    // The check and the delete stand or fall together; a line being written meanwhile holds the
    // job's lock, so it is counted.
    std::optional<DocumentWriteGuard> guard;
    try {
        guard.emplace(connection, jobRow(jobNumber));
    } catch (const DbError& error) {
        if (error.kind() != DbErrorKind::DeletedByOtherUser)
            throw;
        return JobDeleteOutcome::Deleted;
    }
    if (ReadCancellation(connection, kJobTable, jobNumber))
        return JobDeleteOutcome::Cancelled;
    if (IsTaxRepairNumber(jobNumber) && !MayDeleteTaxDocuments(connection, processState().Login.UserLevel))
        return JobDeleteOutcome::TaxDocument;
    const Rows lines = Sql(connection)
                           .add(QStringLiteral(" select count(*) as line_count from service1 "))
                           .add(QStringLiteral(" where serv_no =:pserv_no "))
                           .bind(QStringLiteral("pserv_no"), jobNumber)
                           .open();
    if (lines.number(0, QStringLiteral("line_count")) > 0)
        return JobDeleteOutcome::HasLines;
    Sql(connection)
        .add(QStringLiteral(" delete from service "))
        .add(QStringLiteral(" where serv_no =:d_no "))
        .bind(QStringLiteral("d_no"), jobNumber)
        .exec();
    guard->commit();
    return JobDeleteOutcome::Deleted;
}

KeyedOrder RepairJobOrder(const RepairJobSetup& setup)
{
    return {QStringLiteral("service"), QStringLiteral("serv_no"),
            [series = setup.series()](Sql& statement) { AddSeriesCondition(statement, series); }};
}

std::optional<QString> JobOfVehicleBeginning(Connection& connection, const RepairJobSetup& setup,
                                             const QString& text)
{
    Sql statement(connection);
    statement.add(QStringLiteral(" select serv_no from service where "));
    AddSeriesCondition(statement, setup.series());
    const Rows rows = statement.add(QStringLiteral(" and substr(ser_no1, 1, :p_length) =:p_text "))
                          .add(QStringLiteral(" order by serv_no limit 1 "))
                          .bind(QStringLiteral("p_length"), qlonglong(text.size()))
                          .bind(QStringLiteral("p_text"), text)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, QStringLiteral("serv_no"));
}

KeyedOrder JobCustomerOrder()
{
    return {QStringLiteral("customer"), QStringLiteral("cust_no")};
}

std::optional<QString> JobCustomerBeginning(Connection& connection, bool byName, const QString& text)
{
    if (!byName) {
        const auto code = JobCustomerOrder().nearest(connection, text);
        if (code && code->startsWith(text, Qt::CaseSensitive))
            return code;
        return std::nullopt;
    }
    // substr keeps letter case significant on both engines, where SQLite's like would not.
    const Rows rows = Sql(connection)
                          .add(QStringLiteral("select cust_no from customer "
                                              "where substr(cust_name, 1, :p_length) =:p_text "
                                              "order by cust_no limit 1"))
                          .bind(QStringLiteral("p_length"), qlonglong(text.size()))
                          .bind(QStringLiteral("p_text"), text)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.text(0, QStringLiteral("cust_no"));
}

std::optional<QSqlRecord> JobCustomer(Connection& connection, bool byName, const QString& text)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from customer "))
                          .add(byName ? QStringLiteral(" where cust_name =:p_cust_no ")
                                      : QStringLiteral(" where cust_no =:p_cust_no "))
                          .add(QStringLiteral(" order by cust_no "))
                          .bind(QStringLiteral("p_cust_no"), text)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.at(0);
}

bool IsTaxRepairNumber(const QString& jobNumber)
{
    return jobNumber.mid(4, 1) == QLatin1String("2");
}

CancelOutcome CancelTaxRepairJob(Connection& connection, const QString& jobNumber, const QString& date,
                                 const QString& reason, const QString& user)
{
    if (!IsTaxRepairNumber(jobNumber))
        return CancelOutcome::NotTaxDocument;
    DocumentWriteGuard guard(connection, jobRow(jobNumber));
    if (ReadCancellation(connection, kJobTable, jobNumber))
        return CancelOutcome::AlreadyCancelled;
    // The lines stay as issued; only their stock posting ends, so the parts are back in stock.
    Sql(connection)
        .add(QStringLiteral(" update service1 set stk_post = 0 where serv_no =:n "))
        .bind(QStringLiteral("n"), jobNumber)
        .exec();
    MarkCancelled(connection, kJobTable, jobNumber, date, reason, user);
    guard.commit();
    return CancelOutcome::Cancelled;
}

} // namespace vt
