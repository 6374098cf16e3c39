#include "trading/sale_notes.h"

#include "data/company_settings.h"
#include "data/document_write.h"
#include "data/tovifunc.h"
#include "trading/sale_cancellation.h"
#include "trading/trade_arithmetic.h"

#include <algorithm>
#include <cmath>

namespace vt {

namespace {

// A refusal found inside the save's transaction: thrown to unwind it, nothing written.
struct NoteRefused
{
    QString text;
};

const QString kCredit = QStringLiteral("C");

QString refusalOf(const NotedInvoice& invoice, const NoteRequest& request)
{
    if (invoice.cancelled)
        return note_texts::kInvoiceCancelled.arg(invoice.number);
    if (request.reason.trimmed().isEmpty())
        return note_texts::kNoReason;
    if (invoice.standing != request.standing)
        return note_texts::kStandingChanged.arg(invoice.number);
    if (const QString refusal = NoteAmountRefusal(request.kind, invoice.standing, request.correct);
        !refusal.isEmpty())
        return refusal;
    if (request.returnedLine) {
        if (request.kind != NoteKind::Credit)
            return note_texts::kReturnNotCredit;
        const bool listed =
            std::any_of(invoice.returnable.begin(), invoice.returnable.end(), [&](const QSqlRecord& line) {
                return line.value(QStringLiteral("auto")).toInt() == *request.returnedLine;
            });
        if (!listed)
            return note_texts::kReturnGone;
    }
    return {};
}

} // namespace

QString NoteKindCode(NoteKind kind)
{
    return kind == NoteKind::Credit ? kCredit : QStringLiteral("D");
}

QString NoteTitle(NoteKind kind)
{
    return kind == NoteKind::Credit ? QStringLiteral("ใบลดหนี้") : QStringLiteral("ใบเพิ่มหนี้");
}

qint64 ToSatang(double baht)
{
    return std::llround(baht * 100);
}

NoteAmounts NoteAmountsFor(qint64 original, qint64 correct, double taxRate)
{
    NoteAmounts amounts;
    amounts.original = original;
    amounts.correct = correct;
    amounts.difference = correct > original ? correct - original : original - correct;
    amounts.vat = std::llround(double(amounts.difference) * taxRate / 100);
    amounts.total = amounts.difference + amounts.vat;
    return amounts;
}

QString NoteAmountRefusal(NoteKind kind, qint64 original, qint64 correct)
{
    if (kind == NoteKind::Debit)
        return correct > original ? QString() : note_texts::kDebitNotHigher;
    if (correct < 0)
        return note_texts::kCreditBelowZero;
    return correct < original ? QString() : note_texts::kCreditNotLower;
}

QStringList NoteReasons(NoteKind kind)
{
    if (kind == NoteKind::Credit)
        return {QStringLiteral("ได้รับคืนสินค้า (รับรถคืน)"),
                QStringLiteral("สินค้าชำรุดเสียหาย หรือไม่ตรงตามที่ตกลง จึงลดราคา"),
                QStringLiteral("คำนวณราคาผิดพลาด สูงกว่าที่เป็นจริง"), QStringLiteral("ลดราคาให้หลังการขาย"),
                kOtherReason};
    return {QStringLiteral("เพิ่มราคาสินค้าหรือบริการที่ตกลงกันเพิ่ม"), QStringLiteral("คำนวณราคาผิดพลาด ต่ำกว่าที่เป็นจริง"),
            kOtherReason};
}

std::optional<NotedInvoice> ReadNotedInvoice(Connection& connection, const QString& number)
{
    const Rows header =
        Sql(connection)
            .add(QStringLiteral(
                " select inv_no, inv_type, inv_date, cust_no, cust_name, tax_rate, total, sum_total "))
            .add(QStringLiteral(" from invoice where inv_no =:n "))
            .bind(QStringLiteral("n"), number)
            .open();
    if (header.isEmpty())
        return std::nullopt;
    NotedInvoice invoice;
    invoice.number = number;
    invoice.date = header.text(0, QStringLiteral("inv_date"));
    invoice.partyCode = header.text(0, QStringLiteral("cust_no"));
    invoice.partyName = header.text(0, QStringLiteral("cust_name"));
    const bool vat = header.text(0, QStringLiteral("inv_type")) == KindDigit(TradeKind::SaleVat);
    invoice.taxRate = vat ? header.number(0, QStringLiteral("tax_rate")) : 0.0;
    // The value the VAT was charged on; a sale without VAT stands at its grand total.
    invoice.issued = ToSatang(header.number(0, vat ? QStringLiteral("total") : QStringLiteral("sum_total")));
    const Rows notes =
        Sql(connection)
            .add(QStringLiteral(" select note_kind, diff_value from tax_note where inv_no =:n "))
            .bind(QStringLiteral("n"), number)
            .open();
    invoice.standing = invoice.issued;
    for (qsizetype row = 0; row < notes.size(); ++row) {
        const qint64 difference = ToSatang(notes.number(row, QStringLiteral("diff_value")));
        invoice.standing +=
            notes.text(row, QStringLiteral("note_kind")) == kCredit ? -difference : difference;
    }
    invoice.cancelled = ReadCancellation(connection, QStringLiteral("invoice"), number).has_value();
    invoice.returnable =
        Sql(connection)
            .add(QStringLiteral(" select auto, pro_no, pro_name from invoice1 "))
            .add(QStringLiteral(" where inv_no =:n and pro_no <> '' and stk_post = 1.00 order by auto "))
            .bind(QStringLiteral("n"), number)
            .open()
            .records();
    return invoice;
}

NumberSeries NoteSeries(Connection& connection, NoteKind kind, const QString& invoice)
{
    const CompanySettings settings = ReadCompanySettings(connection);
    const QString prefix = kind == NoteKind::Credit ? settings.creditNotePrefix : settings.debitNotePrefix;
    return {QStringLiteral("tax_note"), QStringLiteral("note_no"), prefix + invoice.mid(4, 1)};
}

NoteSaveResult SaveSaleNote(Connection& connection, const NoteRequest& request)
{
    // Checked first for the user's comfort, before a first number is asked for; again under the lock.
    const std::optional<NotedInvoice> seen = ReadNotedInvoice(connection, request.invoice);
    if (!seen)
        return {std::nullopt, note_texts::kInvoiceMissing.arg(request.invoice)};
    if (const QString refusal = refusalOf(*seen, request); !refusal.isEmpty())
        return {std::nullopt, refusal};
    try {
        const std::optional<QString> number = SaveWithNewNumber(
            connection, NoteSeries(connection, request.kind, request.invoice), [&](const QString& number) {
                std::optional<DocumentWriteGuard> guard;
                try {
                    guard.emplace(connection, RowKey{QStringLiteral("invoice"), QStringLiteral("inv_no"),
                                                     request.invoice});
                } catch (const DbError& error) {
                    if (error.kind() == DbErrorKind::DeletedByOtherUser)
                        throw NoteRefused{note_texts::kInvoiceMissing.arg(request.invoice)};
                    throw;
                }
                const std::optional<NotedInvoice> invoice = ReadNotedInvoice(connection, request.invoice);
                if (!invoice)
                    throw NoteRefused{note_texts::kInvoiceMissing.arg(request.invoice)};
                if (const QString refusal = refusalOf(*invoice, request); !refusal.isEmpty())
                    throw NoteRefused{refusal};
                if (request.returnedLine) {
                    const int touched =
                        Sql(connection)
                            .add(QStringLiteral(" update invoice1 set stk_post = 0 "))
                            .add(QStringLiteral(" where auto =:a and inv_no =:n and stk_post = 1.00 "))
                            .bind(QStringLiteral("a"), *request.returnedLine)
                            .bind(QStringLiteral("n"), request.invoice)
                            .exec();
                    if (touched != 1)
                        throw NoteRefused{note_texts::kReturnGone};
                }
                QString returnedVehicle;
                for (const QSqlRecord& line : invoice->returnable)
                    if (request.returnedLine &&
                        line.value(QStringLiteral("auto")).toInt() == *request.returnedLine)
                        returnedVehicle = line.value(QStringLiteral("pro_no")).toString();
                const NoteAmounts amounts =
                    NoteAmountsFor(invoice->standing, request.correct, invoice->taxRate);
                Sql::insert(connection, QStringLiteral("tax_note"),
                            {{QStringLiteral("note_no"), number},
                             {QStringLiteral("note_kind"), NoteKindCode(request.kind)},
                             {QStringLiteral("note_date"), request.date},
                             {QStringLiteral("inv_no"), invoice->number},
                             {QStringLiteral("inv_date"), invoice->date},
                             {QStringLiteral("cust_no"), invoice->partyCode},
                             {QStringLiteral("cust_name"), invoice->partyName},
                             {QStringLiteral("reason_code"), request.reasonCode.left(2)},
                             {QStringLiteral("reason"), request.reason.trimmed().left(100)},
                             {QStringLiteral("tax_rate"), invoice->taxRate},
                             {QStringLiteral("orig_value"), SatangToBaht(amounts.original)},
                             {QStringLiteral("correct_value"), SatangToBaht(amounts.correct)},
                             {QStringLiteral("diff_value"), SatangToBaht(amounts.difference)},
                             {QStringLiteral("diff_tax"), SatangToBaht(amounts.vat)},
                             {QStringLiteral("diff_total"), SatangToBaht(amounts.total)},
                             {QStringLiteral("ret_auto"), request.returnedLine.value_or(0)},
                             {QStringLiteral("ret_pro_no"), returnedVehicle},
                             {QStringLiteral("usrname"), request.user.left(16)}});
                guard->commit();
            });
        return {number, QString()};
    } catch (const NoteRefused& refused) {
        return {std::nullopt, refused.text};
    }
}

QSqlRecord ReadSaleNote(Connection& connection, const QString& number)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from tax_note where note_no =:n "))
                          .bind(QStringLiteral("n"), number)
                          .open();
    return rows.isEmpty() ? QSqlRecord() : rows.at(0);
}

Rows FindSaleNotes(Connection& connection, const QString& text)
{
    const QString pattern = QLatin1Char('%') + text.trimmed() + QLatin1Char('%');
    return Sql(connection)
        .add(QStringLiteral(
            " select note_no, note_date, note_kind, inv_no, cust_name, diff_value, diff_tax, "))
        .add(QStringLiteral(" diff_total from tax_note "))
        .add(QStringLiteral(" where note_no like :p1 or inv_no like :p2 or cust_name like :p3 "))
        .add(QStringLiteral(" order by note_no desc "))
        .bind(QStringLiteral("p1"), pattern)
        .bind(QStringLiteral("p2"), pattern)
        .bind(QStringLiteral("p3"), pattern)
        .open();
}

TaxDocuments NoteTaxDocuments(Connection& connection, const QDate& from, const QDate& to)
{
    const QString dateKey = DateKeyExpression(QStringLiteral("n.note_date"));
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select n.note_no, n.note_kind, n.note_date, n.inv_no, n.cust_name, "))
            .add(QStringLiteral(" n.diff_value, n.diff_tax, p.tax_id, p.branch "))
            .add(QStringLiteral(" from tax_note n left join customer_tax p on p.cust_no = n.cust_no "))
            .add(QStringLiteral(" where %1 between :mBegin and :mEnd and n.tax_rate > 0 ").arg(dateKey))
            .add(QStringLiteral(" order by %1, n.note_no ").arg(dateKey))
            .bind(QStringLiteral("mBegin"), DateKey(ThaiDateText(from)))
            .bind(QStringLiteral("mEnd"), DateKey(ThaiDateText(to)))
            .open();
    TaxDocuments documents;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const double sign = rows.text(row, QStringLiteral("note_kind")) == kCredit ? -1.0 : 1.0;
        TaxDocument document;
        document.date = TaxDocumentDate(rows.text(row, QStringLiteral("note_date")));
        document.number = rows.text(row, QStringLiteral("note_no"));
        document.party = rows.text(row, QStringLiteral("cust_name"));
        document.identity = {rows.text(row, QStringLiteral("tax_id")).trimmed(),
                             rows.text(row, QStringLiteral("branch")).trimmed()};
        document.value = sign * rows.number(row, QStringLiteral("diff_value"));
        document.vat = sign * rows.number(row, QStringLiteral("diff_tax"));
        document.reference = rows.text(row, QStringLiteral("inv_no"));
        documents.append(document);
    }
    return documents;
}

} // namespace vt
