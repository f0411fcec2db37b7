// Times the attendance month grid of a class of 60 students (refresh of the logic and of the
// screen, save) and the attendance report of that class over a whole session, in a school of
// 20 classes whose attendance of a year is stored. On a server with ORVANTA_BENCH_SERVER.
#include "BenchResult.h"
#include "BenchSupport.h"

#include "attendance/AttendanceReport.h"
#include "attendance/ClassAttendance.h"
#include "attendance/screens/frmClassAttendance.h"
#include "core/Database.h"
#include "core/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTextStream>

#include <algorithm>

namespace
{

// 20 classes of 60 make 1,200 students, numbered 2002-2003/0001 to 2002-2003/1200 in class order.
constexpr int classCount = 20;
constexpr int perClass = 60;
const QString Session = QStringLiteral("2002-2003");

// Binds in order with addBindValue, so the list must follow the placeholders of the prepared
// statement.
bool exec(QSqlQuery& q, const QVariantList& values)
{
    for (const QVariant& v : values)
        q.addBindValue(v);
    return q.exec();
}

// Classes V-A.. with 60 students each, a leave per tenth student, holidays, and a saved mark
// for every student and day from July 2002 to May 2003.
bool generateSchool(QSqlDatabase db)
{
    db.transaction();
    QSqlQuery q(db);
    q.prepare(QStringLiteral("insert into classsection (classid, class, section, sortorder) "
                             "values (?, 'V', ?, 1)"));
    // Class ids run 1 to 20 with sections A to T, so class 7 is V-G, the class the screen and the
    // report use below.
    for (int c = 1; c <= classCount; ++c)
        if (!exec(q, {c, QString(QChar(u'A' + c - 1))}))
            return false;
    QSqlQuery s(db), d(db), l(db);
    s.prepare(QStringLiteral("insert into studentmaster (enrolno, session, currentsession, "
                             "classid, fname, lname, enrolled) values (?, ?, ?, ?, ?, ?, 'Y')"));
    d.prepare(
        QStringLiteral("insert into studentdetail (enrolno, session, classid) values (?, ?, ?)"));
    l.prepare(QStringLiteral("insert into studentleave (leaveid, enrolno, startingdate, "
                             "endingdate, reason) values (?, ?, ?, ?, 'MEDICAL ')"));
    for (int i = 0; i < classCount * perClass; ++i) {
        const QString enrol = QStringLiteral("2002-2003/%1").arg(i + 1, 4, 10, QLatin1Char('0'));
        // Student i goes to class i / 60 + 1: students 0..59 are in class 1, and 360..419 in class
        // 7.
        const int cls = i / perClass + 1;
        if (!exec(s, {enrol, Session, Session, cls, QStringLiteral("STUDENT%1").arg(i),
                      QStringLiteral("KUMAR")}) ||
            !exec(d, {enrol, Session, cls}))
            return false;
        // Every tenth student gets a leave whose id is the student's number; i = 10 gives leave
        // 11.
        if (i % 10 == 0 && !exec(l, {i + 1, enrol, "2003-01-27", "2003-02-04"}))
            return false;
    }
    q.prepare(QStringLiteral("insert into holidays (holidaytitle, startingdate, endingdate, "
                             "session, holiday) values (?, ?, ?, ?, 1)"));
    if (!exec(q, {"WINTER BREAK", "2002-12-24", "2003-01-02", Session}) ||
        !exec(q, {"HOLI", "2003-03-18", "2003-03-18", Session}))
        return false;
    QSqlQuery m(db), t(db);
    m.prepare(QStringLiteral("insert into atnmast (atnid, classid, atndt, session, year) "
                             "values (?, ?, ?, ?, ?)"));
    t.prepare(QStringLiteral("insert into atndtl (atnid, enrolno, alias) values (?, ?, ?)"));
    // atnid numbers each class-day master row and ties its 60 detail rows to it: 335 days × 20
    // classes = 6,700 masters and 402,000 marks.
    int atnid = 0;
    for (QDate day(2002, 7, 1); day <= QDate(2003, 5, 31); day = day.addDays(1)) {
        for (int c = 1; c <= classCount; ++c) {
            if (!exec(m, {++atnid, c, day.toString(Qt::ISODate), Session, day.year()}))
                return false;
            for (int k = 0; k < perClass; ++k) {
                const int i = (c - 1) * perClass + k;
                // Sundays (dayOfWeek 7) are marked *. Other days get A when i plus the day of the
                // month is a multiple of 17 (for example i = 16 on the 1st), and P otherwise.
                const QString mark = day.dayOfWeek() == 7        ? QStringLiteral("*")
                                     : (i + day.day()) % 17 == 0 ? QStringLiteral("A")
                                                                 : QStringLiteral("P");
                if (!exec(t, {atnid,
                              QStringLiteral("2002-2003/%1").arg(i + 1, 4, 10, QLatin1Char('0')),
                              mark}))
                    return false;
            }
        }
    }
    return db.commit();
}

// Returns milliseconds per call, as the upper middle of the sorted times; every call here asks for
// at least 7 runs.
template <typename F> double median(int runs, F work)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms << timer.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    // Must come before QApplication reads the platform.
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    Bench::printDurability();
    globals().CurrentSession = Session;
    QElapsedTimer timer;
    timer.start();
    // The made-in time printed below covers the whole load and, on a server, its vacuum analyze.
    if (!generateSchool(Database::connection())) {
        out << "cannot generate the school" << Qt::endl;
        return 1;
    }
    // A server keeps its statistics and its map of settled rows up to date by itself, long
    // before a year of marks is read; after a bulk load it is asked to now.
    if (Database::engine() == Database::Engine::PostgreSQL) {
        QSqlQuery vacuum(Database::connection());
        if (!vacuum.exec(QStringLiteral("vacuum analyze"))) {
            out << "cannot analyze the school" << Qt::endl;
            return 1;
        }
    }
    // The count of stored marks is shown as a check that the load completed.
    QSqlQuery count(QStringLiteral("select count(*) from atndtl"));
    count.next();
    out << "school: " << classCount << " classes of " << perClass << " students, "
        << count.value(0).toLongLong() << " marks, made in " << timer.elapsed() << " ms"
        << Qt::endl;

    // A fixed date in March 2003, so the month grid and the screen see the same today on every
    // run.
    const QDate today(2003, 3, 20);
    const double load = median(15, [&] { ClassAttendance::load(7, Session, 2003, 3, today); });
    // The sheet loaded after the timing is the one the saves below change and write back.
    auto sheet = ClassAttendance::load(7, Session, 2003, 3, today);
    // Each save has marks to write: a day's column turned over (the usual save), or every mark
    // of the month.
    int turn = 0;
    auto turnOver = [&](int fromDay, int toDay) {
        // turn flips on each call, so consecutive saves alternate A and P and every save has
        // changed marks to write.
        const QString mark = ++turn % 2 ? QStringLiteral("A") : QStringLiteral("P");
        // Empty and * cells are left as they are, so Sundays and days without a mark stay
        // unchanged.
        for (auto& row : sheet->rows)
            for (int d = fromDay; d < toDay; ++d)
                if (!row.marks[d].isEmpty() && row.marks[d] != QStringLiteral("*"))
                    row.marks[d] = mark;
    };
    const double save = median(7, [&] {
        // Only column index 3, the fourth day of the month, is changed.
        turnOver(3, 4);
        ClassAttendance::save(*sheet);
    });
    const double saveAll = median(7, [&] {
        // Every column of the month, from 0 to days() - 1, is changed.
        turnOver(0, int(sheet->days()));
        ClassAttendance::save(*sheet);
    });

    frmClassAttendance screen;
    screen.setToday(today);
    auto* cls = screen.findChild<QComboBox*>(QStringLiteral("cmbClass"));
    // V-G is class id 7, the same class the logic timings used.
    cls->setCurrentIndex(cls->findText(QStringLiteral("V-G")));
    screen.findChild<QComboBox*>(QStringLiteral("CmbMonth"))->setCurrentIndex(2);
    auto* year = screen.findChild<QComboBox*>(QStringLiteral("CmbYear"));
    year->setCurrentIndex(year->findText(QStringLiteral("2003")));
    // The screen is shown, and processEvents after each call lets the posted events run inside the
    // timing.
    screen.show();
    const double refresh = median(15, [&] {
        screen.refresh();
        QApplication::processEvents();
    });
    const double screenSave = median(7, [&] {
        screen.save();
        QApplication::processEvents();
    });

    // Asks for class 7 over the whole span of stored marks, July 2002 to May 2003, with the third
    // field left empty.
    const AttendanceReport::Query q{Session, 7, {}, QDate(2002, 7, 1), QDate(2003, 5, 31)};
    const double report = median(7, [&] { AttendanceReport::run(q); });

    out << "month grid of 60 students, March 2003 (median ms):" << Qt::endl;
    out << "  load (logic)        " << QString::number(load, 'f', 1) << Qt::endl;
    out << "  refresh (screen)    " << QString::number(refresh, 'f', 1) << Qt::endl;
    out << "  save, a day changed (logic)   " << QString::number(save, 'f', 1) << Qt::endl;
    out << "  save, every mark changed      " << QString::number(saveAll, 'f', 1) << Qt::endl;
    out << "  save+refresh screen " << QString::number(screenSave, 'f', 1) << Qt::endl;
    out << "attendance report of the class, July to May: " << QString::number(report, 'f', 1)
        << " ms" << Qt::endl;
    // Held against the same on SQLite, without a goal of their own.
    Bench::printResult(QStringLiteral("attendance month grid of 60, load"), load / 1e3, {-1, 0});
    // The medians are in milliseconds and are divided by 1e3 because printResult reports seconds.
    Bench::printResult(QStringLiteral("attendance month grid of 60, save a day"), save / 1e3,
                       {-1, 0});
    Bench::printResult(QStringLiteral("attendance month grid of 60, save every mark"),
                       saveAll / 1e3, {-1, 0});
    Bench::printResult(QStringLiteral("attendance report of a class, a session"), report / 1e3,
                       {-1, 0});
    return 0;
}
