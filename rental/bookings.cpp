#include "rental/bookings.h"

#include "data/document_write.h"
#include "data/named_refusal.h"
#include "data/table_statements.h"
#include "rental/rent_records.h"
#include "trading/vehicle_queries.h"

namespace vt {

namespace {

const QString kTable = QStringLiteral("v_book");
const QString kDefaultPrefix = QStringLiteral("BOOK");

ColumnValues bookingValues(const Booking& b)
{
    return {{QStringLiteral("b_bill"), b.number},
            {QStringLiteral("b_date"), b.bookedOn},
            {QStringLiteral("v_code"), b.vehicleCode},
            {QStringLiteral("v_name"), b.vehicleName},
            {QStringLiteral("m_name"), b.renterName},
            {QStringLiteral("m_tel"), b.phone},
            {QStringLiteral("d_begin"), StoredRentTime(b.begin)},
            {QStringLiteral("d_end"), StoredRentTime(b.end)},
            {QStringLiteral("earn"), b.deposit},
            {QStringLiteral("b_state"), BookingStateCode(b.state)},
            {QStringLiteral("v_bill"), b.rentalNumber},
            {QStringLiteral("b_memo"), b.memo}};
}

QList<Booking> bookingsOf(const Rows& rows)
{
    QList<Booking> result;
    result.reserve(rows.size());
    for (qsizetype row = 0; row < rows.size(); ++row)
        result.append(BookingFrom(rows, row));
    return result;
}

// The vehicle's row is the lock every write that takes the vehicle waits on (rentals take the same
// one), and the check reads again behind it.
StockClaim periodClaim(const QString& code, const QDateTime& begin, const QDateTime& end,
                       const QDateTime& now, std::optional<int> except, std::optional<Occupation>& clash)
{
    return {{QStringLiteral("project"), QStringLiteral("pro_no"), code}, -1.0, [=, &clash](Connection& c) {
                clash = FirstClash(c, code, begin, end, now, except);
                return clash ? 0.0 : 1.0;
            }};
}

bool isExclusionRefusal(const DbError& error)
{
    return error.kind() == DbErrorKind::ConstraintViolated &&
           error.engineText().contains(QLatin1String("v_book_no_overlap"));
}

} // namespace

QString BookingStateCode(BookingState state)
{
    return QString(QLatin1Char(char('0' + int(state))));
}

BookingState BookingStateFrom(const QString& code)
{
    const int value = code.trimmed().toInt();
    return value >= 0 && value <= 3 ? BookingState(value) : BookingState::Held;
}

QString BookingStateText(BookingState state)
{
    switch (state) {
    case BookingState::Held:
        return booking_texts::kHeld;
    case BookingState::Cancelled:
        return booking_texts::kCancelled;
    case BookingState::RentedOut:
        return booking_texts::kRentedOut;
    case BookingState::Lapsed:
        return booking_texts::kLapsed;
    }
    return {};
}

Booking BookingFrom(const Rows& rows, qsizetype row)
{
    Booking b;
    b.autoId = rows.value(row, QStringLiteral("auto")).toInt();
    b.number = rows.text(row, QStringLiteral("b_bill"));
    b.bookedOn = rows.value(row, QStringLiteral("b_date")).toDate();
    b.vehicleCode = rows.text(row, QStringLiteral("v_code"));
    b.vehicleName = rows.text(row, QStringLiteral("v_name"));
    b.renterName = rows.text(row, QStringLiteral("m_name"));
    b.phone = rows.text(row, QStringLiteral("m_tel"));
    b.begin = RentTimeFrom(rows.value(row, QStringLiteral("d_begin")));
    b.end = RentTimeFrom(rows.value(row, QStringLiteral("d_end")));
    b.deposit = rows.number(row, QStringLiteral("earn"));
    b.state = BookingStateFrom(rows.text(row, QStringLiteral("b_state")));
    b.rentalNumber = rows.text(row, QStringLiteral("v_bill"));
    b.memo = rows.text(row, QStringLiteral("b_memo"));
    return b;
}

QList<Occupation> VehicleOccupations(Connection& connection, const QString& vehicleCode, const QDateTime& now)
{
    QList<Occupation> result;
    const Rows booked = Sql(connection)
                            .add(QStringLiteral(" select auto, b_bill, d_begin, d_end from v_book "))
                            .add(QStringLiteral(" where v_code =:code and b_state = '0' order by d_begin "))
                            .bind(QStringLiteral("code"), vehicleCode)
                            .open();
    for (qsizetype row = 0; row < booked.size(); ++row)
        result.append({Occupation::Kind::Booking, booked.text(row, QStringLiteral("b_bill")),
                       RentTimeFrom(booked.value(row, QStringLiteral("d_begin"))),
                       RentTimeFrom(booked.value(row, QStringLiteral("d_end")))});
    const Rows out = Sql(connection)
                         .add(QStringLiteral(" select v_bill, d_borrow, rent_d from v_rent "))
                         .add(QStringLiteral(" where v_code =:code and f_end = '1' "))
                         .bind(QStringLiteral("code"), vehicleCode)
                         .open();
    for (qsizetype row = 0; row < out.size(); ++row) {
        const QDateTime begin = RentTimeFrom(out.value(row, QStringLiteral("d_borrow")));
        QDateTime end = RentalDueBack(begin, out.number(row, QStringLiteral("rent_d")));
        // A car not back yet is in nobody else's hands until it is.
        if (!end.isValid() || end < now)
            end = now;
        result.append({Occupation::Kind::Rental, out.text(row, QStringLiteral("v_bill")), begin, end});
    }
    return result;
}

std::optional<Occupation> FirstClash(Connection& connection, const QString& vehicleCode,
                                     const QDateTime& begin, const QDateTime& end, const QDateTime& now,
                                     std::optional<int> exceptBooking)
{
    QString exceptNumber;
    if (exceptBooking)
        if (const std::optional<Booking> own = ReadBooking(connection, *exceptBooking))
            exceptNumber = own->number;
    for (const Occupation& taken : VehicleOccupations(connection, vehicleCode, now)) {
        if (taken.kind == Occupation::Kind::Booking && !exceptNumber.isEmpty() &&
            taken.number == exceptNumber)
            continue;
        if (PeriodsOverlap(begin, end, taken.begin, taken.end))
            return taken;
    }
    return std::nullopt;
}

NumberSeries BookingSeries(Connection& connection)
{
    const Rows rows = Sql(connection).add(QStringLiteral(" select prefix8 from rent_sys ")).open();
    QString prefix = rows.isEmpty() ? QString() : rows.text(0, QStringLiteral("prefix8")).trimmed();
    if (prefix.isEmpty())
        prefix = kDefaultPrefix;
    const QString kind =
        ReadRentSetup(connection).haveVat == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
    return {kTable, QStringLiteral("b_bill"), prefix + kind};
}

QString BookingMessage(const BookingResult& result)
{
    switch (result.outcome) {
    case BookingOutcome::NoVehicle:
        return booking_texts::kNoVehicle;
    case BookingOutcome::BadPeriod:
        return booking_texts::kBadPeriod;
    case BookingOutcome::Clash:
        if (result.clash)
            return NamedRefusal(booking_texts::kClash,
                                (result.clash->kind == Occupation::Kind::Rental ? booking_texts::kRental
                                                                                : booking_texts::kBooking),
                                result.clash->number);
        return booking_texts::kClash;
    case BookingOutcome::NotHeld:
        return booking_texts::kNotHeld;
    case BookingOutcome::Saved:
    case BookingOutcome::NumberRefused:
        break;
    }
    return {};
}

BookingResult SaveBooking(Connection& connection, const Booking& typed, const QDateTime& now)
{
    if (!typed.begin.isValid() || !typed.end.isValid() || typed.end <= typed.begin)
        return {BookingOutcome::BadPeriod, 0, {}, {}};
    try {
        std::optional<RowKey> stored;
        if (typed.autoId)
            stored = RowKey{kTable, QStringLiteral("auto"), *typed.autoId};
        DocumentWriteGuard guard(connection, stored, typed.number);

        const std::optional<QSqlRecord> vehicle = FindVehicle(connection, typed.vehicleCode);
        if (!vehicle)
            return {BookingOutcome::NoVehicle, 0, {}, {}};
        Booking row = typed;
        row.vehicleCode = vehicle->value(QStringLiteral("pro_no")).toString();
        row.vehicleName = vehicle->value(QStringLiteral("pro_name")).toString();
        if (typed.autoId) {
            const std::optional<Booking> before = ReadBooking(connection, *typed.autoId);
            if (!before)
                DocumentWriteGuard::requireRow(0, typed.number);
            if (!before->holds())
                return {BookingOutcome::NotHeld, 0, {}, {}};
            row.number = before->number;
            row.bookedOn = before->bookedOn;
            row.state = BookingState::Held;
            row.rentalNumber.clear();
        } else {
            row.state = BookingState::Held;
            row.rentalNumber.clear();
            if (!row.bookedOn.isValid())
                row.bookedOn = now.date();
        }

        BookingResult result;
        if (!guard.claim(
                {periodClaim(row.vehicleCode, row.begin, row.end, now, typed.autoId, result.clash)})) {
            result.outcome = BookingOutcome::Clash;
            return result;
        }
        if (typed.autoId) {
            DocumentWriteGuard::requireRow(UpdateStatement(connection, kTable, bookingValues(row),
                                                           {{QStringLiteral("auto"), *typed.autoId}})
                                               .exec(),
                                           row.number);
            result.autoId = *typed.autoId;
            result.number = row.number;
        } else {
            const std::optional<QString> number =
                SaveWithNewNumber(connection, BookingSeries(connection), [&](const QString& drawn) {
                    row.number = drawn;
                    InsertStatement(connection, kTable, bookingValues(row)).exec();
                });
            if (!number)
                return {BookingOutcome::NumberRefused, 0, {}, {}};
            result.number = *number;
            result.autoId = FindBookingByNumber(connection, *number).value_or(Booking{}).autoId.value_or(0);
        }
        guard.commit();
        return result;
    } catch (const DbError& error) {
        if (isExclusionRefusal(error))
            return {BookingOutcome::Clash, 0, {}, {}};
        throw;
    }
}

bool CancelBooking(Connection& connection, int autoId)
{
    Transaction transaction(connection);
    const int touched = Sql(connection)
                            .add(QStringLiteral(" update v_book set b_state = '1' "))
                            .add(QStringLiteral(" where auto =:id and b_state = '0' "))
                            .bind(QStringLiteral("id"), autoId)
                            .exec();
    transaction.commit();
    return touched == 1;
}

void MarkBookingRented(Connection& connection, int autoId, const QString& rentalNumber)
{
    Sql(connection)
        .add(QStringLiteral(" update v_book set b_state = '2', v_bill =:rental "))
        .add(QStringLiteral(" where auto =:id and b_state = '0' "))
        .bind(QStringLiteral("rental"), rentalNumber)
        .bind(QStringLiteral("id"), autoId)
        .exec();
}

int LapseBookings(Connection& connection, const QDateTime& now)
{
    Transaction transaction(connection);
    const int touched = Sql(connection)
                            .add(QStringLiteral(" update v_book set b_state = '3' "))
                            .add(QStringLiteral(" where b_state = '0' and d_begin < :day_start "))
                            .bind(QStringLiteral("day_start"), StoredRentTime(now.date().startOfDay()))
                            .exec();
    transaction.commit();
    return touched;
}

std::optional<Booking> ReadBooking(Connection& connection, int autoId)
{
    const Rows rows = Sql(connection)
                          .add(QStringLiteral(" select * from v_book where auto =:id "))
                          .bind(QStringLiteral("id"), autoId)
                          .open();
    if (rows.isEmpty())
        return std::nullopt;
    return BookingFrom(rows, 0);
}

std::optional<Booking> FindBookingByNumber(Connection& connection, const QString& number)
{
    const Rows rows =
        Sql(connection)
            .add(QStringLiteral(" select * from v_book where b_bill =:number and b_bill <> '' "))
            .bind(QStringLiteral("number"), number.trimmed())
            .open();
    if (rows.isEmpty())
        return std::nullopt;
    return BookingFrom(rows, 0);
}

QList<Booking> BookingsBetween(Connection& connection, const QDateTime& from, const QDateTime& to)
{
    return bookingsOf(Sql(connection)
                          .add(QStringLiteral(" select * from v_book "))
                          .add(QStringLiteral(" where d_begin < :to_moment and :from_moment < d_end "))
                          .add(QStringLiteral(" order by d_begin, b_bill "))
                          .bind(QStringLiteral("from_moment"), StoredRentTime(from))
                          .bind(QStringLiteral("to_moment"), StoredRentTime(to))
                          .open());
}

Rows BookingSearch(Connection& connection, const QString& text)
{
    QString pattern = text.trimmed();
    pattern.replace(QLatin1Char('%'), QString()).replace(QLatin1Char('_'), QString());
    pattern = QLatin1Char('%') + pattern + QLatin1Char('%');
    return Sql(connection)
        .add(QStringLiteral(
            " select auto, b_bill, b_state, d_begin, d_end, v_code, v_name, m_name, m_tel, earn, "))
        .add(QStringLiteral(" v_bill from v_book "))
        .add(
            QStringLiteral(" where b_bill like :p1 or m_name like :p2 or m_tel like :p3 or v_code like :p4 "))
        .add(QStringLiteral(" or v_name like :p5 order by d_begin desc, b_bill desc "))
        .bind(QStringLiteral("p1"), pattern)
        .bind(QStringLiteral("p2"), pattern)
        .bind(QStringLiteral("p3"), pattern)
        .bind(QStringLiteral("p4"), pattern)
        .bind(QStringLiteral("p5"), pattern)
        .open();
}

} // namespace vt
