/*
 * Fills an empty school database with a made-up school that spans two sessions, using the same
 * module calls the screens make. Maker runs its steps in a fixed order, and each step relies on
 * what earlier steps stored or kept in its members: class ids, houses, routes with their stops,
 * the new session's installments and the fee receipts. Its random generator is seeded from the
 * options, so one seed draws the same sequence of numbers. The first refusal stops the run,
 * prefixed with the step's name. makeInFolder builds into a side file and gives it the database
 * name only when everything succeeded.
 */
#include "tools/SampleSchool.h"

#include "attendance/ClassAttendance.h"
#include "attendance/MonthGrid.h"
#include "core/Database.h"
#include "core/Db.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "fees/DueGeneration.h"
#include "fees/ExemptSchemes.h"
#include "fees/FeeAllotment.h"
#include "fees/FeeDeposit.h"
#include "fees/FeeHeads.h"
#include "fees/FeeInstallments.h"
#include "fees/Receipts.h"
#include "fees/StudentSchemes.h"
#include "masters/ClassSections.h"
#include "masters/Houses.h"
#include "masters/Rooms.h"
#include "masters/SchoolSettings.h"
#include "masters/Subjects.h"
#include "masters/Teachers.h"
#include "masters/Transport.h"
#include "students/Admissions.h"
#include "students/Promotion.h"
#include "students/Registrations.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

namespace SampleSchool
{
namespace
{

// pick draws from these lists uniformly; the name list used is chosen by the sex drawn.
const char* const BoysNames[] = {"Aarav",  "Vivaan", "Aditya", "Arjun",     "Rohan", "Kabir",
                                 "Ishaan", "Rahul",  "Vikram", "Siddharth", "Karan", "Manish",
                                 "Nikhil", "Pranav", "Sahil",  "Tarun",     "Varun", "Yash",
                                 "Amit",   "Deepak", "Harsh",  "Mohit",     "Ravi",  "Suresh"};
const char* const GirlsNames[] = {"Aanya", "Diya",    "Ananya", "Isha",    "Kavya", "Meera",
                                  "Neha",  "Pooja",   "Priya",  "Riya",    "Sanya", "Shreya",
                                  "Tanvi", "Anjali",  "Divya",  "Kritika", "Nisha", "Sneha",
                                  "Swati", "Pallavi", "Ritu",   "Sakshi",  "Aditi", "Bhavna"};
const char* const LastNames[] = {"Sharma",  "Verma",  "Gupta",      "Singh",  "Kumar",  "Agarwal",
                                 "Jain",    "Mehta",  "Patel",      "Reddy",  "Iyer",   "Nair",
                                 "Chauhan", "Yadav",  "Mishra",     "Pandey", "Saxena", "Malhotra",
                                 "Kapoor",  "Bansal", "Srivastava", "Tiwari", "Joshi",  "Das"};
const char* const Streets[] = {"Civil Lines", "Model Town",   "Shastri Nagar", "Rajendra Nagar",
                               "Gandhi Marg", "Station Road", "Nehru Colony",  "Patel Chowk"};
// The order here is the level order: index 0 is nursery and index 14 is XII. classFees, form,
// previousStudents and promote all count levels by this index.
const char* const Classes[] = {"NURSERY", "LKG", "UKG",  "I",  "II", "III", "IV", "V",
                               "VI",      "VII", "VIII", "IX", "X",  "XI",  "XII"};
// Must equal the length of Classes, since loops index Classes with it.
constexpr int ClassCount = 15;
const QStringList Sections = {QStringLiteral("A"), QStringLiteral("B")};

// bounded(N) returns 0 to N-1, so any entry can be drawn and nothing past the end.
template <std::size_t N> QString pick(QRandomGenerator& rng, const char* const (&list)[N])
{
    return QString::fromLatin1(list[rng.bounded(int(N))]);
}

QString screenDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A refusal of a step, named by it so the user knows where the making stopped.
Check named(const QString& step, Check why)
{
    // A Check is true when it holds a refusal; a check that passed is returned unchanged.
    if (why)
        why->message = step + QStringLiteral(": ") + why->message;
    return why;
}

template <typename T> Check named(const QString& step, const Result<T>& result)
{
    return named(step, result.check());
}

class Maker
{
public:
    Maker(const Options& options, const Progress& progress)
        : m_options(options), m_progress(progress), m_rng(options.seed)
    {
    }

    Check run()
    {
        // The order matters: settings come before classes, fee structures before students, the old
        // session's pupils before promotion, and the new session before its admissions,
        // exemptions, dues, deposits and attendance.
        const std::pair<const char*, Check (Maker::*)()> steps[] = {
            {"School details and settings", &Maker::school},
            {"Classes and sections", &Maker::classes},
            {"Subjects, teachers, houses and rooms", &Maker::staffAndRooms},
            {"Stoppages and routes", &Maker::transport},
            {"Fee structure of the previous session", &Maker::previousFees},
            {"Students admitted in the previous session", &Maker::previousStudents},
            {"The new session and its fee structure", &Maker::newSession},
            {"Students promoted to the new session", &Maker::promote},
            {"Students admitted in the new session", &Maker::newStudents},
            {"Exemption schemes", &Maker::exemptions},
            {"Dues generated", &Maker::dues},
            {"Fee deposits of the first term", &Maker::deposits},
            {"Receipts cancelled", &Maker::cancellations},
            {"A month of attendance", &Maker::attendance},
        };
        for (const auto& [name, step] : steps) {
            const QString text = QString::fromLatin1(name);
            // The callback hears each step's name before the step starts, so the last name shown
            // is the step that stopped the run.
            if (m_progress)
                m_progress(text);
            if (auto why = named(text, (this->*step)()))
                return why;
        }
        return {};
    }

private:
    struct Pupil {
        QString enrolNo;
        QString name;
    };

    Check school()
    {
        const SchoolSettings::SchoolDetails details{QStringLiteral("Saraswati Vidya Niketan"),
                                                    QStringLiteral("12, Station Road"),
                                                    QStringLiteral("Near Clock Tower"),
                                                    QStringLiteral("Jaipur"),
                                                    QStringLiteral("Rajasthan"),
                                                    QStringLiteral("0141-2345678"),
                                                    QStringLiteral("Mrs. Sunita Sharma"),
                                                    QString()};
        if (Check failed = SchoolSettings::saveSchoolDetails(details))
            return failed;
        globals().SchoolName = details.name;
        // settings loads and saves under the current session and financial year, so both are set
        // first.
        globals().CurrentSession = PreviousSession;
        globals().FinancialYear = 2025;
        return settings(PreviousSession);
    }

    // Loads the admin settings of the current session and year, sets the fixed fees, renames the
    // session to the one given and then makes that session current. newSession uses this to move
    // from the previous session to the new one.
    static Check settings(const QString& session)
    {
        auto loaded =
            SchoolSettings::loadAdminSettings(globals().CurrentSession, globals().FinancialYear);
        if (!loaded)
            return loaded.refusal();
        SchoolSettings::AdminSettings& s = *loaded;
        s.applicationFee = QStringLiteral("50");
        s.registrationFee = QStringLiteral("200");
        s.lateFee = QStringLiteral("5");
        s.convLateFee = QStringLiteral("2");
        s.bounceCharges = QStringLiteral("150");
        s.session = session;
        // Saved under the session that was current before the rename.
        if (Check refused = SchoolSettings::saveAdminSettings(s, globals().CurrentSession))
            return refused;
        globals().CurrentSession = s.session;
        return {};
    }

    Check classes()
    {
        QList<ClassSections::ClassEntry> entries;
        // Classes get order numbers 1 to 15 in level order.
        for (int c = 0; c < ClassCount; ++c)
            entries << ClassSections::ClassEntry{QString::fromLatin1(Classes[c]), c + 1};
        const auto made = ClassSections::create(entries, Sections);
        if (!made)
            return made.check();
        // Each created class-and-section text is mapped to its id, 0 when none is found; form and
        // promote look classes up here.
        for (const QString& text : *made) {
            const auto id = ClassSections::classIdOf(text);
            if (!id)
                return id.check();
            m_classIds[text] = id->value_or(0);
        }
        return {};
    }

    static QString classText(int cls, int section)
    {
        return ClassSections::text(QString::fromLatin1(Classes[cls]), Sections[section]);
    }

    Check staffAndRooms()
    {
        for (const char* group : {"ENGLISH", "HINDI", "MATHEMATICS", "SCIENCE", "SOCIAL STUDIES",
                                  "COMPUTER SCIENCE", "SANSKRIT", "DRAWING"}) {
            if (auto why = Subjects::addGroup(QString::fromLatin1(group)))
                return why;
        }
        for (const char* house : {"TAGORE", "RAMAN", "ASHOKA", "SHIVAJI"}) {
            if (auto why = Houses::save(QString::fromLatin1(house), std::nullopt).check())
                return why;
            m_houses << QString::fromLatin1(house);
        }
        // Three floors of twelve rooms, numbered floor*100+r: 1 to 12, 101 to 112 and 201 to 212,
        // each for 40.
        for (int floor = 0; floor < 3; ++floor) {
            for (int r = 1; r <= 12; ++r) {
                if (auto why = Rooms::save(QString::number(floor * 100 + r), QStringLiteral("40"),
                                           floor, false))
                    return why;
            }
        }
        return teachers();
    }

    Check teachers()
    {
        const char* const subjects[] = {"English", "Hindi",          "Mathematics",
                                        "Science", "Social Studies", "Computer Science"};
        for (int i = 0; i < 24; ++i) {
            // Two teachers in three are women.
            const bool female = rng(3) != 0;
            Teachers::Teacher t;
            t.name = (female ? pick(m_rng, GirlsNames) : pick(m_rng, BoysNames)) + u' ' +
                     pick(m_rng, LastNames);
            const auto id = Teachers::nextUniqueId(t.name);
            if (!id)
                return id.check();
            t.uniqueId = *id;
            t.shortName = Teachers::initials(t.name);
            // The first two teachers are PGT, the rest TGT.
            t.designation = i < 2 ? QStringLiteral("PGT") : QStringLiteral("TGT");
            t.gender = female ? QStringLiteral("FEMALE") : QStringLiteral("MALE");
            t.dob = QDate(1970 + rng(20), 1 + rng(12), 1 + rng(28));
            t.doj = QDate(2000 + rng(25), 4, 1);
            t.maritalStatus = QStringLiteral("UNMARRIED");
            t.address = QStringLiteral("%1, %2").arg(1 + rng(200)).arg(pick(m_rng, Streets));
            t.city = QStringLiteral("Jaipur");
            t.state = QStringLiteral("Rajasthan");
            // The eight digits are zero-padded, so a draw of 12345 still gives a ten-digit
            // 9800012345.
            t.phone = QStringLiteral("98%1").arg(rng(100000000), 8, 10, QLatin1Char('0'));
            t.qualification =
                QStringLiteral("M.A., B.Ed. (%1)").arg(QString::fromLatin1(subjects[i % 6]));
            // The father takes the teacher's surname, the last word of the name.
            t.fatherName = pick(m_rng, BoysNames) + u' ' + t.name.section(u' ', -1);
            if (auto why = Teachers::save(t, true).check())
                return why;
        }
        return {};
    }

    Check transport()
    {
        const char* const stops[] = {"Bapu Nagar", "Malviya Nagar", "Vaishali Nagar", "Mansarovar",
                                     "Jhotwara",   "Sodala",        "Tonk Phatak",    "Raja Park",
                                     "C-Scheme",   "Sanganer",      "Durgapura",      "Jagatpura"};
        // Stoppage charges cycle through 300, 350, 400 and 450 with the index of the stop.
        for (int i = 0; i < 12; ++i) {
            const auto no = Transport::saveStoppage(
                QString::fromLatin1(stops[i]), QString::number(300 + 50 * (i % 4)), std::nullopt);
            if (!no)
                return no.check();
        }
        // Route r takes stops 4r to 4r+3, so the twelve stops are split among three routes without
        // overlap; the vehicle numbers are 4101, 4212 and 4323.
        for (int r = 0; r < 3; ++r) {
            Transport::Route route;
            route.route = QStringLiteral("ROUTE %1").arg(r + 1);
            // As the route screen takes them from the stoppage list: stored in capitals.
            QStringList names;
            for (int s = 0; s < 4; ++s)
                names << QString::fromLatin1(stops[r * 4 + s]).toUpper();
            route.startingPoint = names.first();
            route.detail = names.join(u',');
            route.type = QStringLiteral("BUS");
            route.vehicleNo = QStringLiteral("RJ14 PA %1").arg(4101 + 111 * r);
            route.driver = pick(m_rng, BoysNames) + u' ' + pick(m_rng, LastNames);
            route.conductor = pick(m_rng, BoysNames) + u' ' + pick(m_rng, LastNames);
            if (auto why = Transport::saveRoute(route, std::nullopt).check())
                return why;
            // The stops are read back the way admissions sees them; a stoppage number of 0 means a
            // name on the route matched no stored stoppage, and the run stops.
            const auto onRoute = Admissions::routeStops(route.route);
            if (!onRoute)
                return onRoute.check();
            for (const auto& stop : *onRoute) {
                if (stop.stoppageNo == 0)
                    return Refusal{{},
                                   QStringLiteral("The stoppage %1 of %2 is not stored.")
                                       .arg(stop.name, route.route),
                                   {},
                                   Msg::Icon::Critical};
            }
            // Kept so that form can place students on a route and stop.
            m_routes << std::pair{route.route, *onRoute};
        }
        return {};
    }

    Check previousFees()
    {
        // Only the first four heads are allotted to classes in classFees; transport gets no class
        // amounts here.
        const QList<FeeHeads::Head> heads = {
            {0, QStringLiteral("TUITION FEE"), QStringLiteral("1"), false, false},
            {0, QStringLiteral("ANNUAL CHARGES"), QStringLiteral("2"), false, false},
            {0, QStringLiteral("COMPUTER FEE"), QStringLiteral("3"), false, false},
            {0, QStringLiteral("ADMISSION FEE"), QStringLiteral("4"), false, true},
            {0, QStringLiteral("TRANSPORT FEE"), QStringLiteral("5"), true, false}};
        if (auto why = FeeHeads::save(PreviousSession, heads))
            return why;
        // Four installments from the given start; an empty result is refused.
        const auto installments =
            FeeInstallments::generate(QStringLiteral("4"), QDate(2025, 4, 10));
        if (!installments)
            return Refusal{{}, QStringLiteral("No installments"), {}, Msg::Icon::Critical};
        if (auto why = FeeInstallments::save(PreviousSession, *installments))
            return why;
        return classFees(PreviousSession);
    }

    // Every class pays tuition by its level; annual charges in the first installment only,
    // computer fees from class III, admission fees in the first installment.
    static Check classFees(const QString& session)
    {
        const auto structure = FeeAllotment::load(session);
        if (!structure)
            return structure.check();
        QList<FeeAllotment::Row> rows;
        const auto& heads = structure->heads;
        const auto& terms = structure->installments;
        for (int c = 0; c < structure->classes.size(); ++c) {
            // With two sections, c / 2 counts levels: entries 10 and 11 give level 5.
            const int level = c / Sections.size();
            const int classId = structure->classes[c].id;
            QList<int> all;
            for (const auto& t : terms)
                all << t.id;
            // Tuition falls in every installment, at 2400 plus 150 a level, so level 0 pays 2400
            // and level 14 pays 4500.
            FeeAllotment::add(rows, all, {classId}, {heads[0].id}, 2400 + 150 * level, false);
            FeeAllotment::add(rows, {terms[0].id}, {classId}, {heads[1].id}, 3000, false);
            // Level 5 is class III in the level order.
            if (level >= 5)
                FeeAllotment::add(rows, all, {classId}, {heads[2].id}, 450, false);
            FeeAllotment::add(rows, {terms[0].id}, {classId}, {heads[3].id}, 5000, false);
        }
        return FeeAllotment::save(session, rows);
    }

    Admissions::Form form(const QString& session, int cls, int section, const QDate& joined)
    {
        // Half of the pupils are girls.
        const bool girl = rng(2) == 0;
        const QString surname = pick(m_rng, LastNames);
        Admissions::Form f;
        f.session = session;
        f.joinDate = screenDate(joined);
        f.firstName = girl ? pick(m_rng, GirlsNames) : pick(m_rng, BoysNames);
        f.lastName = surname;
        // Three and a half years old in nursery, a year more for each class.
        const QDate born = QDate(joined.year(), 4, 1)
                               .addYears(-(3 + cls))
                               .addMonths(-6 - rng(12))
                               .addDays(-rng(28));
        // A nursery child is born three years plus 6 to 17 months (and up to 27 days) before 1
        // April of the joining year.
        f.dob = screenDate(born);
        f.classText = classText(cls, section);
        f.classId = m_classIds.value(f.classText);
        f.sex = girl ? QStringLiteral("FEMALE") : QStringLiteral("MALE");
        f.languages = QStringLiteral("HINDI, ENGLISH");
        // Eight in ten are Hindu.
        f.religion = rng(10) < 8 ? QStringLiteral("HINDU") : QStringLiteral("MUSLIM");
        f.nationality = QStringLiteral("INDIAN");
        QString father = pick(m_rng, BoysNames);
        // The father's first name is drawn again until it differs from the child's.
        while (father == f.firstName)
            father = pick(m_rng, BoysNames);
        f.fatherName = father + u' ' + surname;
        f.fatherOccupation = rng(2) ? QStringLiteral("SERVICE") : QStringLiteral("BUSINESS");
        f.fatherPhone = QStringLiteral("94%1").arg(rng(100000000), 8, 10, QLatin1Char('0'));
        f.motherName = pick(m_rng, GirlsNames) + u' ' + surname;
        f.motherOccupation = QStringLiteral("HOUSEWIFE");
        f.permAddress = QStringLiteral("%1, %2").arg(1 + rng(300)).arg(pick(m_rng, Streets));
        f.permCity = QStringLiteral("Jaipur");
        f.permState = QStringLiteral("Rajasthan");
        f.currAddress = f.permAddress;
        f.currCity = f.permCity;
        f.currState = f.permState;
        f.livesWith = QStringLiteral("PARENTS");
        f.house = m_houses[rng(m_houses.size())];
        // Two in five come by the school's buses.
        if (rng(5) < 2) {
            // Pickup and drop are the same stop on a randomly drawn route.
            const auto& [route, stops] = m_routes[rng(m_routes.size())];
            const auto& stop = stops[rng(stops.size())];
            f.route = route;
            f.pickupPoint = f.dropPoint = stop.stoppageNo;
            f.pickupText = f.dropText = stop.name;
        }
        return f;
    }

    Check admit(const QString& session, int cls, int section, const QDate& joined)
    {
        // Each admission follows a paid registration dated twenty days before joining, and the
        // admission form carries its number.
        Admissions::Form f = form(session, cls, section, joined);
        Registrations::Form r;
        r.date = joined.addDays(-20);
        r.session = session;
        r.firstName = f.firstName;
        r.lastName = f.lastName;
        r.fatherName = f.fatherName;
        r.address = f.permAddress;
        r.city = f.permCity;
        r.phone = f.fatherPhone;
        r.cls = f.classText;
        r.amount = 200;
        // The financial year starts in April, so a registration in March counts toward the year
        // before.
        r.financialYear = r.date.month() >= 4 ? r.date.year() : r.date.year() - 1;
        const auto registered = Registrations::save(r, r.date);
        if (!registered)
            return registered.check();
        f.registrationNo = registered->registrationNo;
        return Admissions::admit(f, session).check();
    }

    // Of the previous session: every class but the last, as the new session's pupils come
    // from them.
    Check previousStudents()
    {
        // Four fifths of the students, e.g. 400 of 500, spread over levels 0 to 13 so nobody is in
        // XII; i=15 lands in level 1, second section.
        const int count = m_options.students * 4 / 5;
        for (int i = 0; i < count; ++i) {
            const int cls = i % (ClassCount - 1);
            const int section = (i / (ClassCount - 1)) % 2;
            const QDate joined = QDate(2025, 4, 1).addDays(rng(40));
            if (auto why = admit(PreviousSession, cls, section, joined))
                return why;
        }
        return {};
    }

    Check newSession()
    {
        // settings loads under the current session, so the previous session is made current again
        // before switching.
        globals().CurrentSession = PreviousSession;
        if (auto why = settings(CurrentSession))
            return why;
        // April: the office moves to the next financial year, receipts are numbered afresh.
        const auto year = SchoolSettings::changeFinancialYear(globals().FinancialYear);
        if (!year)
            return year.check();
        globals().FinancialYear = *year;
        // The new session's fee structure is copied from the previous one.
        return FeeAllotment::copyPrevious(CurrentSession);
    }

    Check promote()
    {
        // From XI down to nursery, each section moves up one level within the same section; the
        // previous session's XII has no pupils to move.
        for (int cls = ClassCount - 2; cls >= 0; --cls) {
            for (int section = 0; section < Sections.size(); ++section) {
                const int from = m_classIds.value(classText(cls, section));
                const QString toText = classText(cls + 1, section);
                const auto pupils = Promotion::students(PreviousSession, from);
                if (!pupils)
                    return pupils.check();
                QList<Promotion::Move> moves;
                for (const auto& p : *pupils)
                    moves << Promotion::Move{p.enrolno, p.name, m_classIds.value(toText), toText};
                if (auto why = Promotion::save(PreviousSession, CurrentSession, moves))
                    return why;
            }
        }
        return {};
    }

    // The rest join this session, most of them in nursery.
    Check newStudents()
    {
        // The remainder, e.g. 100 of 500; because four fifths is rounded down, any rounding adds
        // to this share (7 students give 5 and 2).
        const int count = m_options.students - m_options.students * 4 / 5;
        for (int i = 0; i < count; ++i) {
            // Even i go to nursery and odd i to any level; sections alternate in pairs: i 0 and 1
            // take the first section, i 2 and 3 the second.
            const int cls = i % 2 == 0 ? 0 : rng(ClassCount);
            const QDate joined = QDate(2026, 4, 1).addDays(rng(30));
            if (auto why = admit(CurrentSession, cls, i / 2 % 2, joined))
                return why;
        }
        return {};
    }

    Check exemptions()
    {
        QList<int> ids;
        const std::pair<const char*, const char*> schemes[] = {
            {"STAFF WARD", "50"}, {"SIBLING", "25"}, {"MERIT SCHOLARSHIP", "100"}};
        for (const auto& [name, percent] : schemes) {
            auto lines = ExemptSchemes::newLines(CurrentSession);
            if (!lines)
                return lines.check();
            // The tuition fee only.
            (*lines)[0].percent = QString::fromLatin1(percent);
            const auto id =
                ExemptSchemes::saveNew(CurrentSession, QString::fromLatin1(name), *lines);
            if (!id)
                return id.check();
            ids << *id;
        }
        const auto students = StudentSchemes::students(CurrentSession);
        if (!students)
            return students.check();
        QList<StudentSchemes::Assignment> assigned;
        for (const auto& s : *students) {
            // About 8 students in 100 get a scheme.
            if (rng(100) >= 8)
                continue;
            // Of those, 60 in 100 get SIBLING, 10 get MERIT SCHOLARSHIP and 30 get STAFF WARD.
            const int which = rng(10) < 6 ? 1 : (rng(4) == 0 ? 2 : 0);
            assigned << StudentSchemes::Assignment{
                s.enrolNo, s.name, QString::fromLatin1(schemes[which].first), ids[which]};
        }
        return StudentSchemes::save(CurrentSession, assigned);
    }

    Check dues()
    {
        const auto terms = FeeDeposit::installments(CurrentSession);
        if (!terms)
            return terms.check();
        m_terms = *terms;
        // Dues are generated for the first two installments only, or fewer if the session has
        // fewer.
        for (int t = 0; t < 2 && t < m_terms.size(); ++t) {
            const DuesScope scope{CurrentSession, m_terms[t].id, {}};
            // Dues fall on the 20th; the third argument is 15 days earlier.
            const QDate due = t == 0 ? QDate(2026, 4, 20) : QDate(2026, 7, 20);
            if (auto why = DueGeneration::generate(scope, due, due.addDays(-15)))
                return why;
        }
        return {};
    }

    // Nearly everybody pays the first installment in April; a few pay part of it, a few are
    // late and some have not paid yet.
    Check deposits()
    {
        const auto students = DueGeneration::enrolNumbers(CurrentSession);
        if (!students)
            return students.check();
        // value(0) gives a default item when the session has no installments.
        const int term = m_terms.value(0).id;
        for (const QString& enrolNo : *students) {
            const int chance = rng(100);
            // Draws of 90 to 99, one in ten, pay nothing.
            if (chance >= 90)
                continue;
            const auto due = FeeDeposit::due(CurrentSession, enrolNo, term);
            if (!due)
                return due.check();
            // A student with nothing due is skipped.
            if (!*due)
                continue;
            // Draws below 5 pay half of each head.
            const bool part = chance < 5;
            // Draws below 85 pay within 14 days of 6 April; the rest pay within 40 days, so some
            // pay after the due date and owe a late fee.
            const QDate paid = QDate(2026, 4, 6).addDays(rng(chance < 85 ? 14 : 40));
            FeeDeposit::Payment p;
            p.session = CurrentSession;
            p.breakupId = term;
            p.enrolNo = enrolNo;
            for (const auto& h : (*due)->heads) {
                const qint64 amount = part ? h.amount / 2 : h.amount;
                p.amounts << FeeDeposit::Typed{h.headId, h.head, QString::number(amount),
                                               QStringLiteral("Txt%1").arg(h.headId)};
            }
            // The late fee as the counter shows it.
            const auto dueDate = FeeDeposit::dueDate(CurrentSession, term, enrolNo);
            if (!dueDate)
                return dueDate.check();
            const auto late = FeeDeposit::lateFee(CurrentSession, term, enrolNo,
                                                  dueDate->value_or(QDate()), paid);
            if (!late)
                return late.check();
            p.lateFee = QString::number(late->amount());
            p.receiptDate = paid;
            // One payment in four is by cheque, dated the day before payment.
            const bool cheque = rng(4) == 0;
            if (cheque) {
                p.mode = PayMode::Mode::Cheque;
                p.chequeNo = QStringLiteral("%1").arg(100000 + rng(900000));
                p.bank = QStringLiteral("STATE BANK OF INDIA");
                p.chequeDate = paid.addDays(-1);
            }
            const auto stored = FeeDeposit::deposit(p, paid);
            if (!stored)
                return stored.check();
            // Kept so that cancellations can pick from them.
            m_receipts << Receipts::Key{stored->receiptNo, stored->year};
        }
        return {};
    }

    Check cancellations()
    {
        const QStringList reasons = {QStringLiteral("CHEQUE BOUNCED"),
                                     QStringLiteral("WRONG STUDENT"),
                                     QStringLiteral("AMOUNT ENTERED WRONGLY")};
        // One receipt in a hundred, but at least one: 250 receipts give two cancellations, at
        // indexes 11 and 48.
        const int count = std::max(1, int(m_receipts.size()) / 100);
        for (int i = 0; i < count && !m_receipts.isEmpty(); ++i) {
            const auto key = m_receipts[(i * 37 + 11) % m_receipts.size()];
            if (auto why = Receipts::cancel(key, reasons[i % reasons.size()]))
                return why;
        }
        return {};
    }

    // July: the school's working days marked, a few absences.
    Check attendance()
    {
        const auto sections = ClassAttendance::classSections();
        if (!sections)
            return sections.check();
        // Today is the first of August, so all of July lies before it.
        const QDate today(2026, 8, 1);
        for (const auto& cs : *sections) {
            auto sheet = ClassAttendance::load(cs.classid, CurrentSession, 2026, 7, today);
            if (!sheet)
                return sheet.check();
            // Sections without students are skipped.
            if (sheet->rows.isEmpty())
                continue;
            for (int row = 0; row < sheet->rows.size(); ++row) {
                auto& marks = sheet->rows[row].marks;
                for (int day = 1; day <= sheet->days(); ++day) {
                    // Only cells the grid would accept, and that are still empty, are filled; 6 in
                    // 100 are marked absent.
                    if (MonthGrid::canType(*sheet, row, day, today) && marks[day - 1].isEmpty())
                        marks[day - 1] = rng(100) < 6 ? QStringLiteral("A") : QStringLiteral("P");
                }
            }
            if (auto why = ClassAttendance::save(*sheet))
                return why;
        }
        return {};
    }

    // Returns 0 to bound-1, drawn from the seeded generator.
    int rng(int bound) { return int(m_rng.bounded(quint32(bound))); }

    const Options m_options;
    const Progress m_progress;
    QRandomGenerator m_rng;
    // Class-and-section text to id, filled by classes.
    QHash<QString, int> m_classIds;
    QStringList m_houses;
    QList<std::pair<QString, QList<Admissions::Stop>>> m_routes;
    // The new session's installments, filled by dues and used by deposits.
    QList<FeeDeposit::Item> m_terms;
    QList<Receipts::Key> m_receipts;
};

} // namespace

Check build(const Options& options, const Progress& progress)
{
    // A database that already holds any student is refused, so the sample is only laid on an empty
    // one.
    const auto students = Db::number(QStringLiteral("select count(*) from studentmaster"));
    if (!students)
        return students.check();
    if (*students > 0)
        return Refusal{
            {}, QStringLiteral("The database already holds students."), {}, Msg::Icon::Critical};
    Maker maker(options, progress);
    return maker.run();
}

namespace
{

Refusal refused(const QString& message)
{
    return Refusal{{}, message, {}, Msg::Icon::Critical};
}

// A database file and what SQLite may have left beside it.
void removeDatabaseFile(const QString& path)
{
    // Removes the file together with SQLite's journal, WAL and shared-memory files; a file that
    // does not exist is simply not removed.
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

Check fill(const QString& folder, const QString& path, const Options& options,
           const Progress& progress)
{
    // openFile returns a message only on failure.
    if (const auto why = Database::openFile(path))
        return refused(*why);
    ProgramValues& g = globals();
    g.DataFolder = folder;
    // Program values are read from the newly opened file; the program folder and the login user
    // get defaults when it leaves them empty.
    if (const Check failed = LoadProgramValues())
        return failed;
    if (g.AppFolder.isEmpty())
        g.AppFolder = DefaultAppFolder();
    if (g.LoginUser.isEmpty())
        g.LoginUser = QStringLiteral("SAMPLE");
    return build(options, progress);
}

} // namespace

Check makeInFolder(const QString& folder, const Options& options, const Progress& progress)
{
    const QString file = QDir(folder).filePath(QLatin1String(Database::FileName));
    // An existing database in the folder is never touched.
    if (QFileInfo::exists(file))
        return refused(QStringLiteral("%1 already exists; the sample school is made only in a "
                                      "folder without one. Choose another folder with --data "
                                      "DIR.")
                           .arg(QDir::toNativeSeparators(file)));
    if (!QDir().mkpath(folder))
        return refused(
            QStringLiteral("%1: the folder cannot be made").arg(QDir::toNativeSeparators(folder)));
    // The database is built under another name, so a half-made database never carries the real
    // name.
    const QString building = file + QStringLiteral(".building");
    removeDatabaseFile(building); // what a stopped build left
    Check failed = fill(folder, building, options, progress);
    // The database is closed before the rename or removal, whether or not the fill worked.
    Database::close();
    // The name is taken only if no school.db appeared meanwhile.
    if (!failed && !QFile::rename(building, file))
        failed =
            refused(QStringLiteral("%1 could not take the name %2.")
                        .arg(QDir::toNativeSeparators(building), QDir::toNativeSeparators(file)));
    // A failed rename removes the built file as well.
    if (failed)
        removeDatabaseFile(building);
    return failed;
}

} // namespace SampleSchool
