#pragma once

#include "core/Result.h"

#include <QtGlobal>
#include <functional>
#include <utility>

// How far long work has come, and whether the user wants it stopped. The work calls step() as
// it goes; on a false answer it returns cancelled(), so its save stores nothing. A default
// Progress reports nowhere and never stops.
class Progress
{
public:
    // Told done of total; answers false to stop the work.
    using Report = std::function<bool(qint64 done, qint64 total)>;

    Progress() = default;
    explicit Progress(Report report) : m_report(std::move(report)) {}

    bool step(qint64 done, qint64 total) const { return !m_report || m_report(done, total); }

    // What stopped work gives back: the save it runs in is rolled back.
    static Refusal cancelled();
    static bool isCancelled(const Check& outcome);

private:
    Report m_report;
};
