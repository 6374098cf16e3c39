#include "service/repair_chooser.h"
#include "service/repair_job_window.h"
#include "service/repair_jobs.h"
#include "trading/vehicle_queries.h"
#include "widgets/buttons.h"
#include "widgets/grid_model.h"
#include "widgets/grid_view.h"
#include "widgets/line_field.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vt {

RepairChooser* TService_Car::buildVehicleChooser()
{
    vehicleChooser_ = new RepairChooser(
        *this, {QStringLiteral("vehicle"), QStringLiteral("รหัสพาหนะ"), QStringLiteral("ชื่อพาหนะ"),
                QStringLiteral("pro_no"), QStringLiteral("pro_name"), VehicleOrder(), VehicleCodeBeginning});
    connect(vehicleChooser_, &RepairChooser::accepted, this, &TService_Car::takeVehicle);
    connect(vehicleChooser_, &RepairChooser::cancelled, this, &TService_Car::backToJob);
    return vehicleChooser_;
}

RepairChooser* TService_Car::buildCustomerChooser()
{
    customerChooser_ =
        new RepairChooser(*this, {QStringLiteral("customer"), QStringLiteral("รหัสลูกค้า"),
                                  QStringLiteral("ชื่อลูกค้า"), QStringLiteral("cust_no"),
                                  QStringLiteral("cust_name"), JobCustomerOrder(), JobCustomerBeginning});
    connect(customerChooser_, &RepairChooser::accepted, this, &TService_Car::takeCustomer);
    connect(customerChooser_, &RepairChooser::cancelled, this, &TService_Car::backToJob);
    return customerChooser_;
}

QWidget* TService_Car::buildSearchPage()
{
    auto* page = new QWidget;
    jobSearchText_ = MakeLineField(QStringLiteral("jobSearchText"), page);
    jobSearchText_->installEventFilter(this);
    connect(jobSearchText_, &QLineEdit::textEdited, this, &TService_Car::jobSearchTyped);
    jobsModel_ = new GridModel({GridColumn(QStringLiteral("เลขใบรับ"), QStringLiteral("serv_no"))}, this);
    jobs_ = new QTableView(page);
    jobs_->setObjectName(QStringLiteral("jobs"));
    SetUpGrid(*jobs_, *jobsModel_);
    jobs_->horizontalHeader()->setStretchLastSection(true);
    connect(jobs_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        runCommand([&] { moveTo(jobsModel_->value(index.row(), QStringLiteral("serv_no")).toString()); });
    });
    auto* close = MakeButton(QStringLiteral("ปิด"), QStringLiteral("jobSearchClose"), page);
    const auto back = [this] { pages_->setCurrentIndex(int(Page::Job)); };
    connect(close, &QPushButton::clicked, this, back);
    connect(jobs_, &QTableView::doubleClicked, this, back);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("เลขใบซ่อม "), page));
    top->addWidget(jobSearchText_, 1);
    top->addWidget(close);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(jobs_, 1);
    return page;
}

QWidget* TService_Car::buildVehicleSearchPage()
{
    auto* page = new QWidget;
    vehicleSearchText_ = MakeLineField(QStringLiteral("vehicleSearchText"), page);
    vehicleSearchText_->installEventFilter(this);
    connect(vehicleSearchText_, &QLineEdit::textEdited, this, &TService_Car::vehicleSearchTyped);
    byVehicleModel_ = new GridModel({GridColumn(QStringLiteral("หมายเลข"), QStringLiteral("ser_no1")),
                                     GridColumn(QStringLiteral("เลขใบสำคัญ"), QStringLiteral("serv_no")),
                                     GridColumn(QStringLiteral("ชื่อลูกค้า"), QStringLiteral("cust_name"))},
                                    this);
    byVehicle_ = new QTableView(page);
    byVehicle_->setObjectName(QStringLiteral("jobsByVehicle"));
    SetUpGrid(*byVehicle_, *byVehicleModel_);
    byVehicle_->horizontalHeader()->setStretchLastSection(true);
    byVehicle_->setColumnWidth(0, 160);
    byVehicle_->setColumnWidth(1, 130);
    connect(byVehicle_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        runCommand(
            [&] { moveTo(byVehicleModel_->value(index.row(), QStringLiteral("serv_no")).toString()); });
    });
    auto* ok = MakeButton(QStringLiteral("ตกลง"), QStringLiteral("vehicleSearchOk"), page);
    connect(ok, &QPushButton::clicked, this, &TService_Car::backToJob);
    connect(byVehicle_, &QTableView::doubleClicked, this, &TService_Car::backToJob);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("หมายเลข / เลขทะเบียน / SN:"), page));
    top->addWidget(vehicleSearchText_, 1);
    top->addWidget(ok);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(byVehicle_, 1);
    return page;
}

void TService_Car::vehicleButtonClicked()
{
    if (toolbar_->browsing())
        openVehicleSearch();
    else
        openVehicleChooser();
}

void TService_Car::openVehicleChooser()
{
    pages_->setCurrentIndex(int(Page::Vehicle));
    vehicleChooser_->start();
}

void TService_Car::takeVehicle()
{
    const QString code = vehicleChooser_->currentCode();
    if (code.isEmpty()) {
        backToJob();
        return;
    }
    runCommand([&] {
        const auto vehicle = FindVehicle(connection(), code);
        if (!vehicle)
            return;
        vehicleCode_->setText(vehicle->value(QStringLiteral("pro_no")).toString());
        vehicleName_->setText(vehicle->value(QStringLiteral("pro_name")).toString());
        brand_->setText(vehicle->value(QStringLiteral("pro_brand")).toString());
        model_->setText(vehicle->value(QStringLiteral("pro_model")).toString());
        color_->setText(vehicle->value(QStringLiteral("pro_color")).toString());
        fillCaretaker(vehicle->value(QStringLiteral("pro_cust")).toString(), true);
    });
    pages_->setCurrentIndex(int(Page::Job));
    condition_->setFocus();
}

void TService_Car::openCustomerChooser()
{
    pages_->setCurrentIndex(int(Page::Customer));
    customerChooser_->start();
}

void TService_Car::takeCustomer()
{
    runCommand([this] {
        const auto customer =
            JobCustomer(connection(), customerChooser_->byName(), customerChooser_->searchText());
        if (!customer)
            return;
        const auto value = [&](const char* column) {
            return customer->value(QString::fromLatin1(column)).toString();
        };
        caretakerCode_->setText(value("cust_no"));
        caretakerName_->setText(value("cust_name"));
        address1_->setText(value("cust_add1"));
        address2_->setText(value("cust_add2"));
        province_->setText(value("cust_add4"));
        phone_->setText(value("cust_tel"));
        creditTerm_ = value("cust_cre");
    });
    pages_->setCurrentIndex(int(Page::Job));
    caretakerName_->setFocus();
}

void TService_Car::backToJob()
{
    pages_->setCurrentIndex(int(Page::Job));
}

void TService_Car::openJobSearch()
{
    pages_->setCurrentIndex(int(Page::Search));
    jobSearchText_->clear();
    runCommand([this] {
        Connection& c = connection();
        const KeyedOrder order = RepairJobOrder(listed_);
        jobsModel_->setCountedPageSource(
            [&c, order](qsizetype offset, qsizetype count) {
                return order.page(c, QStringLiteral("serv_no"), offset, count);
            },
            order.count(c));
    });
    jobSearchText_->setFocus();
}

void TService_Car::jobSearchTyped()
{
    runCommand([this] {
        const KeyedOrder order = RepairJobOrder(listed_);
        const auto found = order.nearest(connection(), jobSearchText_->text());
        if (found && found->startsWith(jobSearchText_->text())) {
            moveTo(*found);
            jobs_->selectRow(int(order.position(connection(), *found)));
        }
    });
}

void TService_Car::openVehicleSearch()
{
    pages_->setCurrentIndex(int(Page::VehicleSearch));
    vehicleSearchText_->clear();
    runCommand([this] {
        Connection& c = connection();
        const KeyedOrder order = RepairJobOrder(listed_);
        byVehicleModel_->setCountedPageSource(
            [&c, order](qsizetype offset, qsizetype count) {
                return order.page(c, QStringLiteral("ser_no1, serv_no, cust_name"), offset, count);
            },
            order.count(c));
    });
    vehicleSearchText_->setFocus();
}

void TService_Car::vehicleSearchTyped()
{
    runCommand([this] {
        const auto found = JobOfVehicleBeginning(connection(), listed_, vehicleSearchText_->text());
        if (found) {
            moveTo(*found);
            byVehicle_->selectRow(int(RepairJobOrder(listed_).position(connection(), *found)));
        }
    });
}

} // namespace vt
