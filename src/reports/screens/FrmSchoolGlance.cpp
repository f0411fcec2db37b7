/*
 * Builds the School at a Glance dashboard: reload reads a Glance::View for the current session and
 * the screen's day, and rebuild throws away the figure widget and makes a new one, showing either
 * the setup steps or a grid of fee, student, attendance and calendar panels. Reloads come from
 * Refresh and F5, which also show a read failure in a message box, from data change events
 * touching a Glance table, and from a timer. Panels link to menu items through the main window's
 * QAction objects, found by object name and offered only when usable accepts them. print renders
 * the same page into a PDF at A4 proportions and then restores the screen layout.
 */
#include "reports/screens/FrmSchoolGlance.h"

#include "attendance/MonthGrid.h"
#include "core/DataEvents.h"
#include "core/DateText.h"
#include "core/Globals.h"
#include "core/screens/ScreenHabits.h"
#include "core/screens/ScreenHelpers.h"
#include "fees/screens/FeeWidgets.h"

#include <QAction>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace
{

using FeeWidgets::rupees;

// One decimal and a percent sign, so 87.26 shows as "87.3%"; a missing value shows as "-".
QString percentText(const std::optional<double>& p)
{
    return p ? QString::number(*p, 'f', 1) + u'%' : QStringLiteral("-");
}

QString dayText(const QDate& d)
{
    return DateText::toScreen(d);
}

// The caption of a menu item as its menu shows it, without the accelerator.
QString plainCaption(const QAction* action)
{
    QString text = action->text();
    // A doubled && is a literal ampersand: it is parked on \x01 while the single accelerator & is
    // removed, then put back as one &, so "Fees && &Dues" becomes "Fees & Dues".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text.trimmed();
}

// A menu item the user may use: shown, enabled, and in menus that are shown.
bool usable(const QAction* action)
{
    // A null action, as from a failed findChild, counts as unusable.
    if (!action || !action->isVisible() || !action->isEnabled())
        return false;
    // An action inside a menu takes on that menu's own action, so a hidden or disabled parent menu
    // makes it unusable, checked menu by menu up the chain; only the first menu found is followed.
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner))
            return usable(menu->menuAction());
    }
    return true;
}

// One column of a table: its heading, and whether its cells are right-aligned as numbers.
struct Column {
    QString heading;
    bool number = false;
};

// The height of a list showing `shown` rows without scrolling.
int heightFor(const QTableWidget* t, int shown)
{
    // Header height, the rows at the default row height, the frame on both sides and 2 pixels
    // more: header 24, rows of 22, frame 1 and 8 rows give 24 + 176 + 2 + 2 = 204.
    return t->horizontalHeader()->sizeHint().height() +
           shown * t->verticalHeader()->defaultSectionSize() + 2 * t->frameWidth() + 2;
}

// A read-only list; numbers stand to the right. Shows up to `visible` rows before it scrolls.
QTableWidget* table(QWidget* parent, const QString& name, const QList<Column>& columns,
                    const QList<QStringList>& rows, int visible = 8)
{
    auto* t = new QTableWidget(int(rows.size()), int(columns.size()), parent);
    t->setObjectName(name);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->verticalHeader()->hide();
    // Rows are set a little taller than the font so heightFor can count on a fixed row height.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 6);
    QStringList headings;
    for (const Column& c : columns)
        headings << c.heading;
    t->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c) {
            // value(c) gives an empty string where a row has fewer cells than there are columns.
            auto* item = new QTableWidgetItem(rows[r].value(c));
            if (columns[c].number)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(r, c, item);
        }
    }
    // Columns are first sized to their contents, then the first column alone takes whatever width
    // is left, so it grows and shrinks with the panel.
    t->resizeColumnsToContents();
    t->horizontalHeader()->setStretchLastSection(false);
    t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // At least one row's height even for an empty table, at most `visible`: 0 rows are sized as 1,
    // and 20 rows with visible 8 show 8 and scroll.
    const int shown = std::clamp(int(rows.size()), 1, visible);
    t->setFixedHeight(heightFor(t, shown));
    return t;
}

QLabel* note(QWidget* parent, const QString& text, const QString& name = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

QChartView* chartView(QChart* chart, QWidget* parent, const QString& name)
{
    // A single series needs no legend; the margins keep the chart close to its frame.
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(0);
    auto* view = new QChartView(chart, parent); // the view owns the chart
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    // A floor so a chart in a narrow grid cell stays readable.
    view->setMinimumHeight(210);
    return view;
}

// One row per payment mode, then a Total row from the collection's own totals.
QWidget* collectionPanel(QWidget* parent, const Glance::Collection& c, const QString& name)
{
    QList<QStringList> rows;
    for (const Glance::ModeTotal& m : c.byMode)
        rows << QStringList{m.mode, QString::number(m.receipts), rupees(m.amount)};
    rows << QStringList{QStringLiteral("Total"), QString::number(c.receipts()), rupees(c.amount())};
    return table(parent, name,
                 {{QStringLiteral("Paid by")},
                  {QStringLiteral("Receipts"), true},
                  {QStringLiteral("Amount"), true}},
                 rows, 6);
}

QWidget* installmentsPanel(QWidget* parent, const Glance::Fees& f)
{
    QList<QStringList> rows;
    for (const Glance::Installment& i : f.installments)
        rows << QStringList{i.name, i.dueDate ? dayText(*i.dueDate) : QString(), rupees(i.fellDue),
                            rupees(i.collected), percentText(i.percent())};
    // The session row divides what was collected by what fell due: 45000 of 60000 gives 75.0%;
    // with nothing due the part shows "-" instead of dividing by zero.
    const qint64 due = f.fellDue();
    rows << QStringList{
        QStringLiteral("Session"), QString(), rupees(due), rupees(f.collected()),
        percentText(due > 0 ? std::optional<double>(100.0 * double(f.collected()) / double(due))
                            : std::nullopt)};
    return table(parent, QStringLiteral("LvwInstallments"),
                 {{QStringLiteral("Installment")},
                  {QStringLiteral("Due on")},
                  {QStringLiteral("Fell due"), true},
                  {QStringLiteral("Collected"), true},
                  {QStringLiteral("Part"), true}},
                 rows, 6);
}

QWidget* outstandingChart(QWidget* parent, const QList<Glance::ClassAmount>& byClass)
{
    // With no class owing, a note takes the chart's place.
    if (byClass.isEmpty())
        return note(parent, QStringLiteral("Nothing that fell due is owed."),
                    QStringLiteral("LblNoOutstanding"));
    auto* set = new QBarSet(QStringLiteral("Outstanding"));
    set->setColor(QColor(0xC0, 0x50, 0x40));
    QStringList names;
    qint64 most = 0;
    for (const Glance::ClassAmount& c : byClass) {
        *set << double(c.amount);
        // A class with an empty name is labelled "(none)".
        names << (c.cls.isEmpty() ? QStringLiteral("(none)") : c.cls);
        most = std::max(most, c.amount);
    }
    auto* series = new QBarSeries;
    series->append(set);
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(names);
    // More than 8 class names are turned upright so they do not run into each other.
    x->setLabelsAngle(names.size() > 8 ? -90 : 0);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // The axis top sits 5% above the largest amount before applyNiceNumbers rounds it: a largest
    // of 40000 gives 42000 before rounding.
    y->setRange(0, double(most) * 1.05);
    y->setLabelFormat(QStringLiteral("%.0f"));
    y->applyNiceNumbers();
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chartView(chart, parent, QStringLiteral("ChartOutstanding"));
}

QWidget* lastDaysChart(QWidget* parent, const QList<Glance::SchoolDay>& days)
{
    if (days.isEmpty())
        return note(parent, QStringLiteral("No attendance marked in the last six months."),
                    QStringLiteral("LblNoDays"));
    auto* series = new QLineSeries;
    series->setPointsVisible(true);
    double lowest = 100;
    for (const Glance::SchoolDay& d : days) {
        // A day with no percent is plotted at 0.
        const double p = d.marks.percent().value_or(0);
        // Each point is placed at noon of its day, inside an axis that runs from midnight of the
        // first day to 23:59 of the last.
        series->append(double(QDateTime(d.day, QTime(12, 0)).toMSecsSinceEpoch()), p);
        lowest = std::min(lowest, p);
    }
    auto* chart = new QChart;
    chart->addSeries(series);
    auto* x = new QDateTimeAxis;
    x->setFormat(QStringLiteral("dd/MM"));
    // At most 6 ticks, and fewer when there are fewer days.
    x->setTickCount(std::min<int>(int(days.size()), 6));
    x->setRange(QDateTime(days.first().day, QTime(0, 0)),
                QDateTime(days.last().day, QTime(23, 59)));
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    auto* y = new QValueAxis;
    // The bottom is the lowest percent rounded down to tens, less 10, and not below 0: a lowest of
    // 73.4 gives 60, a lowest of 5 gives 0.
    y->setRange(std::max(0.0, std::floor(lowest / 10) * 10 - 10), 100);
    y->setLabelFormat(QStringLiteral("%.0f%%"));
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chartView(chart, parent, QStringLiteral("ChartLastDays"));
}

} // namespace

// A valid day pins the screen to that day; an invalid one makes it follow the current date at each
// read (see day).
FrmSchoolGlance::FrmSchoolGlance(QWidget* parent, const QDate& day)
    : QWidget(parent), m_fixedDay(day)
{
    setObjectName(QStringLiteral("FrmSchoolGlance"));
    setWindowTitle(QStringLiteral("School at a Glance"));
    PaintForm(this);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("LblHeading"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    m_heading->setFont(bold);
    auto* refresh =
        NamedButton(this, QStringLiteral("CmdRefresh"), QStringLiteral("&Refresh (F5)"));
    m_print = NamedButton(this, QStringLiteral("CmdPrint"), QStringLiteral("&Print..."));
    auto* exit = NamedButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(refresh);
    top->addWidget(m_print);
    top->addWidget(exit);

    // Shown only after a failed read, holding the refusal's message.
    m_problem = note(this, {}, QStringLiteral("LblProblem"));
    m_problem->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold"));
    m_problem->hide();

    // The page is what print renders: the heading is moved onto it so it reaches the paper, and
    // rebuild adds the figures below it.
    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("GlancePage"));
    m_page->setAutoFillBackground(true);
    m_pageLayout = new QVBoxLayout(m_page);
    m_heading->setParent(m_page);
    m_pageLayout->addWidget(m_heading);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("GlanceScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_page); // the area owns the page

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_problem);
    layout->addWidget(m_scroll, 1);

    connect(refresh, &QPushButton::clicked, this, [this] { reload(true); });
    connect(m_print, &QPushButton::clicked, this, &FrmSchoolGlance::print);
    connect(exit, &QPushButton::clicked, this, [this] { CloseScreen(this); });
    // F5 and Refresh both reload with asked set, so a failure there also opens a message box.
    ScreenHabits::install(this, {})->setF5Action([this] { reload(true); });
    // Changes made on this PC show at once; those of other PCs on F5 or at the next reading.
    connect(&DataEvents::instance(), &DataEvents::changed, this, [this](const QStringList& tables) {
        for (const QString& t : tables) {
            // One reload per event, however many of its tables Glance reads.
            if (Glance::tables().contains(t)) {
                reload();
                return;
            }
        }
    });
    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("TmrReread"));
    // RereadMinutes turned into milliseconds: 5 gives 300000.
    m_timer->setInterval(RereadMinutes * 60 * 1000);
    connect(m_timer, &QTimer::timeout, this, [this] { reload(); });
    m_timer->start();

    resize(1100, 760);
    // The first read happens before the screen is shown; showEvent rebuilds once more on the first
    // show.
    reload();
    refresh->setFocus();
}

void FrmSchoolGlance::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Read before the screen had its place: the links to the menu items it may open come now.
    if (!m_placed) {
        // Later shows keep the figures as they are.
        m_placed = true;
        rebuild();
    }
}

QDate FrmSchoolGlance::day() const
{
    return m_fixedDay.isValid() ? m_fixedDay : QDate::currentDate();
}

void FrmSchoolGlance::reload(bool asked)
{
    const QString session = globals().CurrentSession;
    const QDate today = day();
    // The heading uses the school name when it has anything but spaces, otherwise the window
    // title.
    m_heading->setText(QStringLiteral("%1: the school on %2, session %3")
                           .arg(globals().SchoolName.trimmed().isEmpty()
                                    ? windowTitle()
                                    : globals().SchoolName.trimmed(),
                                dayText(today), session));
    const auto read = Glance::read(session, today);
    if (!read) {
        // A figure that could not be read is never shown as a zero.
        m_view.reset();
        m_problem->setText(QStringLiteral("The figures could not be read: ") +
                           read.refusal().message);
        m_problem->show();
        // Rebuilt so the old figures are removed and Print is disabled.
        rebuild();
        // Only Refresh and F5 open a message box; timer and data-event reloads show only the
        // problem line.
        if (asked)
            showRefusal(this, read.refusal());
        return;
    }
    m_problem->hide();
    m_view = *read;
    rebuild();
}

void FrmSchoolGlance::rebuild()
{
    // Each rebuild deletes the previous figure widget with all its panels, tables and charts, and
    // adds a fresh one at the end of the page layout, below the heading.
    delete m_content;
    m_content = new QWidget(m_page);
    m_content->setObjectName(QStringLiteral("GlanceFigures"));
    m_pageLayout->addWidget(m_content);
    // Print needs figures, so it is disabled after a failed read.
    m_print->setEnabled(m_view.has_value());
    if (!m_view)
        return;
    // While any setup step is left, the steps are shown in place of the figures.
    if (!m_view->toSetUp.isEmpty())
        showSetup(m_view->toSetUp);
    else
        showFigures(*m_view);
    m_content->show(); // made after the page was shown
}

void FrmSchoolGlance::showSetup(const QList<Glance::SetupStep>& steps)
{
    QString items;
    for (const Glance::SetupStep& s : steps)
        items += QStringLiteral("<li>%1</li>").arg(s.what.toHtmlEscaped());
    auto* text = new QLabel(
        QStringLiteral("<h2>Nothing to show yet</h2>"
                       "<p>No student is on the rolls of session %1. Set these up first, in "
                       "this order:</p><ol>%2</ol>"
                       "<p>The guide explains each step: press <b>F1</b> (or <b>Help, "
                       "Guide</b>) and read &quot;A new school: what to enter first&quot;. "
                       "The figures appear here as soon as the first students are admitted.</p>")
            .arg(m_view->session.toHtmlEscaped(), items),
        m_content);
    text->setObjectName(QStringLiteral("LblSetUp"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    auto* guide = new QPushButton(QStringLiteral("Open the guide"), m_content);
    guide->setObjectName(QStringLiteral("CmdGuide"));
    // The guide button shows only when its menu item is usable; open checks again on the click.
    guide->setVisible(allowed(QStringLiteral("mnuGuide")));
    connect(guide, &QPushButton::clicked, this, [this] { open(QStringLiteral("mnuGuide")); });
    auto* box = new QVBoxLayout(m_content);
    box->addWidget(text);
    box->addWidget(guide, 0, Qt::AlignLeft);
    box->addStretch(1);
}

// Wraps a content widget in a titled frame and, when the main window has a usable menu item of
// that object name, adds a link captioned like the item that triggers it.
QWidget* FrmSchoolGlance::panel(const QString& title, const QString& menuName, QWidget* content,
                                const QString& name)
{
    auto* box = new QGroupBox(title, m_content);
    box->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    // Content widgets are made with m_content as parent and moved into the frame here.
    content->setParent(box);
    layout->addWidget(content);
    layout->addStretch(1);
    // Searched through the whole window, so items in any submenu are found.
    const QAction* action =
        window() ? window()->findChild<QAction*>(menuName, Qt::FindChildrenRecursively) : nullptr;
    if (usable(action)) {
        auto* link = new QPushButton(plainCaption(action) + QStringLiteral("..."), box);
        link->setObjectName(name + QStringLiteral("Open"));
        link->setFlat(true);
        link->setCursor(Qt::PointingHandCursor);
        link->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline"));
        connect(link, &QPushButton::clicked, this, [this, menuName] { open(menuName); });
        layout->addWidget(link, 0, Qt::AlignRight);
    }
    return box;
}

void FrmSchoolGlance::showFigures(const Glance::View& v)
{
    // Six rows across three equal columns; the wide panels span the first two columns and the
    // third column holds a narrow one beside them.
    auto* grid = new QGridLayout(m_content);
    const auto& f = v.fees;
    const auto& s = v.students;
    const auto& a = v.attendance;
    const auto& c = v.calendar;

    grid->addWidget(panel(QStringLiteral("Collected today"), QStringLiteral("mnudatewise"),
                          collectionPanel(m_content, f.today, QStringLiteral("LvwToday")),
                          QStringLiteral("FraToday")),
                    0, 0);
    grid->addWidget(panel(QStringLiteral("Collected this month"), QStringLiteral("mnudatewise"),
                          collectionPanel(m_content, f.month, QStringLiteral("LvwMonth")),
                          QStringLiteral("FraMonth")),
                    0, 1);
    grid->addWidget(panel(QStringLiteral("This session: collected of what fell due"),
                          QStringLiteral("mnuDues"), installmentsPanel(m_content, f),
                          QStringLiteral("FraInstallments")),
                    0, 2);

    grid->addWidget(panel(QStringLiteral("Outstanding dues by class"), QStringLiteral("mnuDues"),
                          outstandingChart(m_content, f.outstandingByClass),
                          QStringLiteral("FraOutstanding")),
                    1, 0, 1, 2);
    // Cancelled receipts go in as rows only when there are any; otherwise a note saying "None."
    // takes the table's place.
    QList<QStringList> gone;
    for (const Glance::Cancelled& x : f.cancelled)
        gone << QStringList{QString::number(x.receiptNo), x.name, rupees(x.amount), x.reason};
    grid->addWidget(
        panel(QStringLiteral("Receipts cancelled this month"), QStringLiteral("mnucancel"),
              gone.isEmpty() ? static_cast<QWidget*>(note(m_content, QStringLiteral("None.")))
                             : table(m_content, QStringLiteral("LvwCancelled"),
                                     {{QStringLiteral("Receipt"), true},
                                      {QStringLiteral("Student")},
                                      {QStringLiteral("Amount"), true},
                                      {QStringLiteral("Reason")}},
                                     gone, 7),
              QStringLiteral("FraCancelled")),
        1, 2);

    QList<QStringList> owing;
    for (const Glance::Balance& b : f.largest)
        owing << QStringList{b.name, b.enrolNo, b.classSection, b.phone, rupees(b.amount)};
    grid->addWidget(panel(QStringLiteral("Largest outstanding balances"), QStringLiteral("mnuDues"),
                          table(m_content, QStringLiteral("LvwLargest"),
                                {{QStringLiteral("Student")},
                                 {QStringLiteral("Enrolment No.")},
                                 {QStringLiteral("Class")},
                                 {QStringLiteral("Phone")},
                                 {QStringLiteral("Owes"), true}},
                                owing, 10),
                          QStringLiteral("FraLargest")),
                    2, 0, 1, 2);

    // Admissions, certificates and registrations each open their own screen.
    auto* counts = new QWidget(m_content);
    auto* countRows = new QVBoxLayout(counts);
    countRows->setContentsMargins(0, 0, 0, 0);
    // Adds one labelled count, with a link to its menu item when that item is usable; every row
    // goes into the counts widget.
    const auto count = [&](const QString& text, int n, const QString& menu, const QString& name) {
        auto* row = new QHBoxLayout;
        auto* label = note(counts, text);
        auto* figure = new QLabel(QString::number(n), counts);
        figure->setObjectName(name);
        QFont big = figure->font();
        big.setBold(true);
        figure->setFont(big);
        row->addWidget(label, 1);
        row->addWidget(figure);
        const QAction* action = window() ? window()->findChild<QAction*>(menu) : nullptr;
        if (usable(action)) {
            auto* link = new QPushButton(plainCaption(action) + QStringLiteral("..."), counts);
            link->setObjectName(name + QStringLiteral("Open"));
            link->setFlat(true);
            link->setStyleSheet(QStringLiteral("color: #1a4fa0; text-decoration: underline"));
            connect(link, &QPushButton::clicked, this, [this, menu] { open(menu); });
            row->addWidget(link);
        }
        countRows->addLayout(row);
    };
    count(QStringLiteral("On the rolls"), s.onRolls(), QStringLiteral("mnuStrength"),
          QStringLiteral("LblOnRolls"));
    count(QStringLiteral("Admitted this session"), s.admissions, QStringLiteral("mnuAdmission"),
          QStringLiteral("LblAdmissions"));
    count(QStringLiteral("TCs issued this session"), s.tcs, QStringLiteral("MnuTCIssue"),
          QStringLiteral("LblTCs"));
    count(QStringLiteral("Registered, not yet admitted"), s.registrationsWaiting,
          QStringLiteral("mnuRegrep"), QStringLiteral("LblRegistrations"));
    countRows->addStretch(1);
    auto* studentsBox = new QGroupBox(QStringLiteral("Students"), m_content);
    studentsBox->setObjectName(QStringLiteral("FraStudents"));
    (new QVBoxLayout(studentsBox))->addWidget(counts);
    // counts moves into the frame after the frame's layout took it, so the frame owns it.
    counts->setParent(studentsBox);
    grid->addWidget(studentsBox, 2, 2);

    QList<QStringList> rolls;
    for (const Glance::Roll& r : s.rolls)
        rolls << QStringList{r.classSection, QString::number(r.boys), QString::number(r.girls),
                             QString::number(r.total())};
    grid->addWidget(panel(QStringLiteral("On the rolls"), QStringLiteral("mnuStrength"),
                          table(m_content, QStringLiteral("LvwRolls"),
                                {{QStringLiteral("Class")},
                                 {QStringLiteral("Boys"), true},
                                 {QStringLiteral("Girls"), true},
                                 {QStringLiteral("Total"), true}},
                                rolls),
                          QStringLiteral("FraRolls")),
                    3, 0);

    QList<QStringList> today;
    // A class not yet marked today shows "not yet marked" with an empty part.
    for (const Glance::ClassDay& d : a.today)
        today << (d.today
                      ? QStringList{d.classSection, QString::number(d.onRolls),
                                    MonthGrid::plainNumber(d.today->attended) +
                                        QStringLiteral(" of ") + QString::number(d.today->marked),
                                    percentText(d.today->percent())}
                      : QStringList{d.classSection, QString::number(d.onRolls),
                                    QStringLiteral("not yet marked"), QString()});
    // On a holiday a note with the holiday's name replaces the table.
    QWidget* todayContent =
        a.holiday ? static_cast<QWidget*>(note(m_content,
                                               QStringLiteral("No school today: ") + *a.holiday,
                                               QStringLiteral("LblHoliday")))
                  : table(m_content, QStringLiteral("LvwAttendanceToday"),
                          {{QStringLiteral("Class")},
                           {QStringLiteral("On rolls"), true},
                           {QStringLiteral("Present"), true},
                           {QStringLiteral("Part"), true}},
                          today);
    // The title counts classes marked out of classes listed.
    grid->addWidget(panel(QStringLiteral("Attendance today (%1 of %2 classes marked)")
                              .arg(a.marked())
                              .arg(a.today.size()),
                          QStringLiteral("MnuClassAtn"), todayContent,
                          QStringLiteral("FraAttendanceToday")),
                    3, 1);

    QList<QStringList> month;
    for (const Glance::ClassMonth& m : a.month)
        month << QStringList{m.classSection, QString::number(m.marks.marked),
                             percentText(m.marks.percent())};
    grid->addWidget(panel(QStringLiteral("Attendance this month"), QStringLiteral("mnuattandetail"),
                          table(m_content, QStringLiteral("LvwAttendanceMonth"),
                                {{QStringLiteral("Class")},
                                 {QStringLiteral("Marks"), true},
                                 {QStringLiteral("Present"), true}},
                                month),
                          QStringLiteral("FraAttendanceMonth")),
                    3, 2);

    // Glance::SchoolDays is used only in the title; the chart draws whatever days the view holds.
    grid->addWidget(
        panel(QStringLiteral("Attendance of the last %1 school days").arg(Glance::SchoolDays),
              QStringLiteral("MnuClassAtn"), lastDaysChart(m_content, a.lastDays),
              QStringLiteral("FraLastDays")),
        4, 0, 1, 2);
    QList<QStringList> leave;
    for (const Glance::TeacherLeave& l : a.teachersOnLeave)
        leave << QStringList{l.teacher, l.kind, dayText(l.to)};
    grid->addWidget(
        panel(QStringLiteral("Teachers on leave today"), QStringLiteral("MnuTeachLeave"),
              leave.isEmpty() ? static_cast<QWidget*>(note(m_content, QStringLiteral("None.")))
                              : table(m_content, QStringLiteral("LvwTeachersOnLeave"),
                                      {{QStringLiteral("Teacher")},
                                       {QStringLiteral("Leave")},
                                       {QStringLiteral("Until")}},
                                      leave, 6),
              QStringLiteral("FraTeachers")),
        4, 2);

    QList<QStringList> days;
    for (const Glance::CalendarDay& d : c.coming)
        days << QStringList{d.title,
                            d.from == d.to
                                ? dayText(d.from)
                                : dayText(d.from) + QStringLiteral(" to ") + dayText(d.to),
                            d.holiday ? QStringLiteral("Holiday") : QStringLiteral("Event")};
    grid->addWidget(panel(QStringLiteral("The next %1 days").arg(Glance::CalendarDays),
                          QStringLiteral("MnuHoliday"),
                          days.isEmpty() ? static_cast<QWidget*>(note(
                                               m_content, QStringLiteral("No holiday or event.")))
                                         : table(m_content, QStringLiteral("LvwCalendar"),
                                                 {{QStringLiteral("Holiday or event")},
                                                  {QStringLiteral("When")},
                                                  {QStringLiteral("Kind")}},
                                                 days, 6),
                          QStringLiteral("FraCalendar")),
                    5, 0, 1, 2);
    QList<QStringList> tests;
    for (const Glance::AnnouncedTest& t : c.tests)
        tests << QStringList{t.classSection + QStringLiteral(", ") + t.subject, t.term,
                             dayText(t.date)};
    grid->addWidget(
        panel(QStringLiteral("Tests in the coming week"), QStringLiteral("mnutestannounce"),
              tests.isEmpty()
                  ? static_cast<QWidget*>(note(m_content, QStringLiteral("No test announced.")))
                  : table(m_content, QStringLiteral("LvwTests"),
                          {{QStringLiteral("Class, subject")},
                           {QStringLiteral("Term")},
                           {QStringLiteral("On")}},
                          tests, 6),
              QStringLiteral("FraTests")),
        5, 2);
    // The three columns share the width equally.
    for (int col = 0; col < 3; ++col)
        grid->setColumnStretch(col, 1);
}

bool FrmSchoolGlance::allowed(const QString& menuName) const
{
    return window() && usable(window()->findChild<QAction*>(menuName));
}

void FrmSchoolGlance::open(const QString& menuName)
{
    // Through the menu item itself, so its right and its way of opening hold.
    if (QAction* action = window() ? window()->findChild<QAction*>(menuName) : nullptr;
        usable(action))
        action->trigger();
}

void FrmSchoolGlance::print()
{
    // The suggested file name carries the screen's day as yyyy-MM-dd; a cancelled dialog gives an
    // empty path and nothing is written.
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Print to PDF"),
                                     QStringLiteral("school-at-a-glance-%1.pdf")
                                         .arg(day().toString(QStringLiteral("yyyy-MM-dd"))),
                                     QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    if (!printTo(path))
        showRefusal(
            this,
            Refusal{{}, QStringLiteral("Could not write %1.").arg(path), QStringLiteral("Error")});
}

bool FrmSchoolGlance::printTo(const QString& path)
{
    // A4 with 10 mm margins at 150 dots per inch.
    QPdfWriter pdf(path);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    pdf.setResolution(150);
    pdf.setTitle(windowTitle());
    QPainter painter;
    // When the PDF cannot be opened this returns false before the page is changed.
    if (!painter.begin(&pdf))
        return false;
    // Laid out at the page's proportions for the printout, then back as the screen had it.
    const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const QSize before = m_page->size();
    const QPalette screenColours = m_page->palette();
    QPalette white = screenColours;
    white.setColor(QPalette::Window, Qt::white);
    m_page->setPalette(white);
    // The page is laid out 1150 pixels wide and as tall as the paper's proportions: a paint area
    // of 1122 by 1636 pixels gives a height of 1676.
    const int width = 1150;
    const QSize paper(width, int(double(width) * page.height() / page.width()));
    // The paper shows every one of the largest balances, where the screen scrolls them.
    auto* largest = m_page->findChild<QTableWidget*>(QStringLiteral("LvwLargest"));
    const int screenHeight = largest ? largest->height() : 0;
    if (largest)
        largest->setFixedHeight(heightFor(largest, std::max(1, largest->rowCount())));
    // Without this the scroll area would resize the page back to its own viewport.
    m_scroll->setWidgetResizable(false); // the area would fit the page back to itself
    // Taller than the paper when the content needs it; the scale below then shrinks the whole page
    // to fit.
    m_page->resize(paper.width(), std::max({paper.height(), m_page->sizeHint().height(),
                                            m_page->minimumSizeHint().height()}));
    m_page->layout()->activate();
    // Posted layout and resize events are handled now so the render sees the new geometry.
    QCoreApplication::sendPostedEvents();
    const QSize used = m_page->size();
    // One scale for both directions keeps proportions: a page of 1150 by 2000 on a paint area of
    // 1122 by 1636 takes the smaller ratio, 0.818.
    const double scale =
        std::min(double(page.width()) / used.width(), double(page.height()) / used.height());
    painter.scale(scale, scale);
    // Drawn at the painter's origin, children included.
    m_page->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.end();
    // Everything changed for the paper is put back: the palette, the table height and the page
    // size, with the area's resizing last so it fits the page to the screen again.
    m_page->setPalette(screenColours);
    if (largest)
        largest->setFixedHeight(screenHeight);
    m_page->resize(before);
    m_scroll->setWidgetResizable(true);
    return true;
}
