// 1,000 fee deposits in a row through the deposit routine, as the fee counter makes them one
// after the other: the due of each student read as the screen reads it, then the deposit (its
// own transaction, numbered inside it). A made-up school of 5,000 students with 15 heads; the
// dues of the first installment generated. Prints the seconds per deposit; on a PostgreSQL
// server with ORVANTA_BENCH_SERVER.
#include "BenchSupport.h"

#include "core/Database.h"
#include "core/Startup.h"
#include "fees/Dues.h"
#include "fees/FeeDeposit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace
{

constexpr int Deposits = 1000;

// Every fourth student pays part of the first head, the others the whole due.
FeeDeposit::Payment paymentFor(const QString& session, int breakupId, const QString& enrolNo,
                               const FeeDeposit::Due& due, int i)
{
    FeeDeposit::Payment p;
    p.session = session;
    p.breakupId = breakupId;
    p.enrolNo = enrolNo;
    for (const FeeDeposit::HeadDue& h : due.heads) {
        const bool part = i % 4 == 0 && p.amounts.isEmpty();
        p.amounts.append({h.headId, h.head, QString::number(part ? h.amount / 2 : h.amount),
                          QStringLiteral("TxtFeeHead1_%1").arg(p.amounts.size())});
    }
    p.lateFee = i % 10 == 0 ? QStringLiteral("20") : QString();
    return p;
}

} // namespace

int main(int argc, char* argv[])
{
    Bench::preferOffscreen();
    QApplication app(argc, argv);
    const Bench::Workspace workspace;
    if (!workspace.ok())
        return 1;
    const SyntheticSchool::Shape shape;
    const auto school = Bench::buildSchool(shape);
    if (!school)
        return 1;
    QSqlQuery q(Database::connection());
    if (!q.exec(QStringLiteral("insert into generaladmn (session, Financialyear, latefee, "
                               "lastadmrecptno) values ('%1', 2002, 2, 0)")
                    .arg(shape.session)))
        return 1;
    LoadProgramValues();
    const int breakupId = school->breakupIds.first();
    if (const Check failed = GenerateDues({shape.session, breakupId, {}})) {
        std::fprintf(stderr, "%s\n", qPrintable(failed->message));
        return 1;
    }
    QStringList students;
    q.exec(QStringLiteral("select enrolno from duemast where breakupid = %1 order by enrolno")
               .arg(breakupId));
    while (q.next() && students.size() < Deposits)
        students << q.value(0).toString();

    qint64 depositNs = 0;
    QElapsedTimer all;
    all.start();
    for (int i = 0; i < students.size(); ++i) {
        const auto due = FeeDeposit::due(shape.session, students[i], breakupId);
        if (!due || !due->has_value()) {
            std::fprintf(stderr, "no due for %s\n", qPrintable(students[i]));
            return 1;
        }
        const FeeDeposit::Payment p = paymentFor(shape.session, breakupId, students[i], **due, i);
        QElapsedTimer one;
        one.start();
        const auto stored = FeeDeposit::deposit(p);
        depositNs += one.nsecsElapsed();
        if (!stored) {
            std::fprintf(stderr, "%s\n", qPrintable(stored.refusal().message));
            return 1;
        }
    }
    const double total = all.nsecsElapsed() / 1e9;
    q.exec(QStringLiteral("select count(*), max(ReceiptNo) from feemast"));
    q.next();
    std::printf("bench_deposit (%s): %lld deposits in a row, numbers 1..%lld\n",
                qPrintable(Bench::engine()), static_cast<long long>(students.size()),
                q.value(1).toLongLong());
    std::printf("  deposit routine   %8.4f s per deposit  (%.2f s in all)\n",
                depositNs / 1e9 / students.size(), depositNs / 1e9);
    std::printf("  with the due read %8.4f s per deposit  (%.2f s in all)\n",
                total / students.size(), total);
    return 0;
}
