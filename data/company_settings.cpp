#include "data/company_settings.h"

#include "data/lock_conflicts.h"
#include "data/settings_tables.h"
#include "data/sql.h"
#include "data/table_statements.h"

#include <functional>
#include <tuple>

namespace vt {

namespace {

// One column of a settings row and the field it fills; `written` columns are those the settings
// window edits. Reading and writing both walk this one list.
struct SettingsColumn
{
    SettingsTable table;
    QString column;
    bool written;
    std::function<void(CompanySettings&, const QVariant&)> read;
    std::function<QVariant(const CompanySettings&)> write;
};

using S = CompanySettings;
constexpr bool kWritten = true;
constexpr bool kReadOnly = false;

SettingsColumn text(SettingsTable table, const char* column, QString S::*field, bool written)
{
    return {table, QString::fromLatin1(column), written,
            [field](S& s, const QVariant& value) { s.*field = value.toString(); },
            [field](const S& s) { return QVariant(s.*field); }};
}

SettingsColumn number(SettingsTable table, const char* column, double S::*field, bool written)
{
    return {table, QString::fromLatin1(column), written,
            [field](S& s, const QVariant& value) { s.*field = value.toDouble(); },
            [field](const S& s) { return QVariant(s.*field); }};
}

// A number that may be left unset (stored as NULL).
SettingsColumn optionalNumber(SettingsTable table, const char* column, std::optional<double> S::*field,
                              bool written)
{
    return {table, QString::fromLatin1(column), written,
            [field](S& s, const QVariant& value) {
                s.*field = value.isNull() || value.toString().trimmed().isEmpty()
                               ? std::nullopt
                               : std::optional<double>(value.toDouble());
            },
            [field](const S& s) {
                return s.*field ? QVariant(*(s.*field)) : QVariant(QMetaType(QMetaType::Double));
            }};
}

// The stored position of an option, or nullopt when it names none of the `count` options.
std::optional<int> optionPosition(const QVariant& value, int count)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int position = text.toInt(&ok);
    if (!ok || position < 0 || position >= count)
        return std::nullopt;
    return position;
}

template <typename Enum>
SettingsColumn option(SettingsTable table, const char* column, Enum S::*field, int count, bool written)
{
    return {table, QString::fromLatin1(column), written,
            [field, count](S& s, const QVariant& value) {
                s.*field = Enum(optionPosition(value, count).value_or(0));
            },
            [field](const S& s) { return QVariant(QString::number(int(s.*field))); }};
}

// An option whose readers know more codes than the settings window offers: kept as its number,
// -1 when it is not one.
SettingsColumn code(SettingsTable table, const char* column, int S::*field)
{
    return {table, QString::fromLatin1(column), kWritten,
            [field](S& s, const QVariant& value) {
                const QString text = value.toString();
                bool ok = false;
                const int number = text.toInt(&ok);
                s.*field = text.isEmpty() ? 0 : ok && number >= 0 ? number : -1;
            },
            [field](const S& s) { return QVariant(s.*field < 0 ? QString() : QString::number(s.*field)); }};
}

SettingsColumn flag(SettingsTable table, const char* column, bool S::*field, bool written)
{
    return {table, QString::fromLatin1(column), written,
            [field](S& s, const QVariant& value) { s.*field = optionPosition(value, 2).value_or(0) == 1; },
            [field](const S& s) { return QVariant(s.*field ? QStringLiteral("1") : QStringLiteral("0")); }};
}

const QList<SettingsColumn>& settingsColumns()
{
    using T = SettingsTable;
    static const QList<SettingsColumn> columns = {
        text(T::Velmosys, "of_no", &S::rowKey, kReadOnly),
        text(T::Velmosys, "of_name", &S::name, kWritten),
        text(T::Velmosys, "of_add1", &S::address1, kWritten),
        text(T::Velmosys, "of_add2", &S::address2, kWritten),
        text(T::Velmosys, "of_add3", &S::address3, kReadOnly),
        text(T::Velmosys, "of_add4", &S::province, kWritten),
        text(T::Velmosys, "of_zip", &S::postcode, kWritten),
        text(T::Velmosys, "of_add5", &S::address5, kReadOnly),
        text(T::Velmosys, "of_tel", &S::phone, kWritten),
        text(T::Velmosys, "of_fax", &S::fax, kWritten),
        text(T::Velmosys, "of_email", &S::email, kWritten),
        text(T::Velmosys, "of_taxid", &S::taxId, kWritten),
        text(T::Velmosys, "of_phead", &S::pageHead, kReadOnly),
        text(T::Velmosys, "of_state", &S::state, kReadOnly),
        option(T::Velmosys, "type_vat", &S::vatType, 2, kWritten),
        option(T::Velmosys, "have_vat", &S::taxSystem, 2, kWritten),
        option(T::Velmosys, "line1", &S::tradePrintStyle, 2, kWritten),
        flag(T::Velmosys, "line4", &S::tradeLogo, kWritten),
        code(T::Velmosys, "line5", &S::salesLayout),
        {T::Velmosys, QStringLiteral("view1"), kWritten,
         [](S& s, const QVariant& value) {
             const std::optional<int> position = optionPosition(value, 2);
             s.tradePreview = position ? std::optional(PrintPreview(*position)) : std::nullopt;
         },
         [](const S& s) {
             return QVariant(QString::number(int(s.tradePreview.value_or(PrintPreview::PreviewFirst))));
         }},
        number(T::Velmosys, "prn_top", &S::marginTop, kWritten),
        number(T::Velmosys, "prn_left", &S::marginLeft, kWritten),

        optionalNumber(T::RentSys, "prn_top", &S::rentalMarginTop, kWritten),
        optionalNumber(T::RentSys, "prn_left", &S::rentalMarginLeft, kWritten),
        option(T::RentSys, "line1", &S::rentalPrintStyle, 2, kWritten),
        flag(T::RentSys, "line2", &S::rentalLogo, kWritten),
        option(T::RentSys, "line3", &S::rentalPaper, 2, kWritten),
        option(T::RentSys, "line4", &S::returnPaper, 2, kWritten),
        option(T::RentSys, "line8", &S::cardLayout, 5, kWritten),
        option(T::RentSys, "business", &S::business, 3, kWritten),
        text(T::RentSys, "busi_name", &S::businessName, kReadOnly),
        option(T::RentSys, "view1", &S::rentalPreview, 2, kWritten),
        option(T::RentSys, "view2", &S::rentalCopyOfTradePreview, 2, kWritten),
        option(T::RentSys, "skin_rent", &S::skin, 3, kWritten),
        flag(T::RentSys, "cash_drawer", &S::cashDrawerInUse, kWritten),
        {T::RentSys, QStringLiteral("com_port"), kWritten,
         [](S& s, const QVariant& value) {
             // Only a stored "0" or "1" names a port; an empty value keeps the last one.
             const std::optional<int> port =
                 value.toString().isEmpty() ? std::nullopt : optionPosition(value, 2);
             s.cashDrawerPort = port ? std::optional(CashDrawerPort(*port)) : std::nullopt;
         },
         [](const S& s) {
             return s.cashDrawerPort ? QVariant(QString::number(int(*s.cashDrawerPort)))
                                     : QVariant(QString());
         }},
        text(T::RentSys, "prefix1", &S::rentalPrefix, kWritten),
        text(T::RentSys, "prefix2", &S::returnPrefix, kWritten),
        text(T::RentSys, "prefix3", &S::vehiclePurchasePrefix, kWritten),
        text(T::RentSys, "prefix4", &S::vehicleSalePrefix, kWritten),
        text(T::RentSys, "prefix5", &S::finePrefix, kWritten),
        text(T::RentSys, "prefix6", &S::creditNotePrefix, kWritten),
        text(T::RentSys, "prefix7", &S::debitNotePrefix, kWritten),
        text(T::RentSys, "head1", &S::rentalHeading, kWritten),
        text(T::RentSys, "foot1", &S::rentalRemark, kWritten),
        text(T::RentSys, "head2", &S::returnHeading, kWritten),
        text(T::RentSys, "foot2", &S::returnRemark, kWritten),
        text(T::RentSys, "head3", &S::fineHeading, kWritten),
        text(T::RentSys, "foot3", &S::fineRemark, kWritten),
        code(T::RentSys, "paper_sale", &S::rentalCopyOfSalesLayout),

        text(T::SevrSys, "prefix3", &S::partsPurchasePrefix, kWritten),
        text(T::SevrSys, "prefix9", &S::repairPrefix, kWritten),
        number(T::SevrSys, "prn_top", &S::repairSheetMarginTop, kReadOnly),
        number(T::SevrSys, "prn_left", &S::repairSheetMarginLeft, kReadOnly),
        {T::SevrSys, QStringLiteral("blank"), kReadOnly,
         [](S& s, const QVariant& value) {
             const QString text = value.toString().trimmed();
             s.repairSheetOnBlankPaper = text.isEmpty() || text == QLatin1String("0");
         },
         [](const S& s) { return QVariant(s.repairSheetOnBlankPaper ? 0 : 1); }},
        text(T::SevrSys, "catagory", &S::serviceWording, kReadOnly),
        {T::SevrSys, QStringLiteral("f_per1"), kReadOnly,
         [](S& s, const QVariant& value) {
             s.taxSystemAfterRepairSheet = value.toString().trimmed() == QLatin1String("0")
                                               ? TaxSystem::FlatRate
                                               : TaxSystem::ValueAdded;
         },
         [](const S& s) {
             return QVariant(s.taxSystemAfterRepairSheet == TaxSystem::FlatRate ? QStringLiteral("0")
                                                                                : QStringLiteral("1"));
         }},
    };
    return columns;
}

const QList<SettingsTable> kTables = {SettingsTable::Velmosys, SettingsTable::RentSys,
                                      SettingsTable::SevrSys};

// The branch kept under the settings' key; nullopt when none is kept.
std::optional<QString> storedBranch(Connection& connection, const QString& rowKey)
{
    const Rows branch = Sql(connection)
                            .add(QStringLiteral(" select branch from company_tax where of_no =:of_no "))
                            .bind(QStringLiteral("of_no"), rowKey)
                            .open();
    if (branch.isEmpty() || branch.text(0, QStringLiteral("branch")).isEmpty())
        return std::nullopt;
    return branch.text(0, QStringLiteral("branch"));
}

} // namespace

QString CompanySettings::prefixIn(const QString& table, const QString& column) const
{
    for (const SettingsColumn& c : settingsColumns())
        if (SettingsTableName(c.table) == table && c.column == column && c.column.startsWith(u"prefix"))
            return c.write(*this).toString();
    return {};
}

bool SettingsNeedRestart(const CompanySettings& before, const CompanySettings& after)
{
    auto key = [](const CompanySettings& s) {
        return std::tuple(s.taxSystem, s.vatType, s.business, s.skin, s.rentalPrefix, s.returnPrefix,
                          s.vehiclePurchasePrefix, s.vehicleSalePrefix, s.finePrefix, s.partsPurchasePrefix,
                          s.repairPrefix, s.creditNotePrefix, s.debitNotePrefix);
    };
    return key(before) != key(after);
}

CompanySettings ReadCompanySettings(Connection& connection)
{
    CompanySettings settings;
    for (SettingsTable table : kTables) {
        const Rows rows =
            Sql(connection).add(QStringLiteral("select * from ") + SettingsTableName(table)).open();
        if (rows.isEmpty())
            continue;
        settings.rowsAsRead.insert(SettingsTableName(table), rows.at(0));
        for (const SettingsColumn& c : settingsColumns())
            if (c.table == table)
                c.read(settings, rows.value(0, c.column));
    }
    if (const auto branch = storedBranch(connection, settings.rowKey))
        settings.branch = *branch;
    settings.branchAsRead = settings.branch;
    return settings;
}

void WriteCompanySettings(Connection& connection, const CompanySettings& settings)
{
    // All three rows or none: half-saved settings would mix old and new prefixes and options.
    Transaction transaction(connection);
    for (SettingsTable table : kTables) {
        ColumnValues values;
        for (const SettingsColumn& c : settingsColumns())
            if (c.table == table && c.written)
                values.append({c.column, c.write(settings)});
        const QString name = SettingsTableName(table);
        const ColumnValues key{{QStringLiteral("of_no"), settings.rowKey}};
        Sql update = UpdateStatement(connection, name, values,
                                     KeyAndReadValues(key, values, settings.rowsAsRead.value(name)));
        Sql stillThere = SelectByKey(connection, name, key);
        int touched = 0;
        try {
            touched = ExecOptimistic(update, stillThere);
        } catch (const DbError& error) {
            if (error.kind() != DbErrorKind::DeletedByOtherUser)
                throw;
        }
        // A row that does not carry the common key would silently keep its old values.
        if (touched != 1)
            throw DbError(DbErrorKind::Other, QStringLiteral("ไม่พบข้อมูลระบบในตาราง %1").arg(name));
    }
    const ColumnValues key{{QStringLiteral("of_no"), settings.rowKey}};
    if (settings.branchAsRead) {
        if (storedBranch(connection, settings.rowKey).value_or(kHeadOfficeBranch) != *settings.branchAsRead)
            throw DbError(DbErrorKind::ChangedByOtherUser, lock_texts::kChangedByOther);
    }
    DeleteStatement(connection, QStringLiteral("company_tax"), key).exec();
    InsertStatement(connection, QStringLiteral("company_tax"),
                    key + ColumnValues{{QStringLiteral("branch"), settings.branch}})
        .exec();
    transaction.commit();
}

} // namespace vt
