#pragma once

#include "core/Result.h"
#include "fees/DueNotices.h"
#include "reportengine/PageModel.h"

#include <QString>
#include <QStringList>
#include <functional>

// Due notices laid out for paper: half an A4 sheet each, with the school's UPI code for the
// amount when the school has a UPI id.
namespace DueNoticePages
{

// Two notices to an A4 sheet, a dashed line between them to cut along.
PageModel sheets(const DueNotices::Batch& batch, const DueNotices::Sender& sender);

// One notice on the top half of a sheet, as a receipt prints.
PageModel single(const DueNotices::Batch& batch, const DueNotices::Notice& notice,
                 const DueNotices::Sender& sender);

// The text of the notice's UPI code; empty without a UPI id.
QString upiLink(const DueNotices::Batch& batch, const DueNotices::Notice& notice,
                const DueNotices::Sender& sender);

// The name of a student's own file: his enrolment number and name, letters, digits, spaces and
// '-' only, so no name can reach outside the folder chosen.
QString fileName(const DueNotices::Notice& notice);

// Every notice in one PDF, written whole or not at all.
Check writePdf(const DueNotices::Batch& batch, const DueNotices::Sender& sender,
               const QString& path);

// One PDF per student into the folder (each written whole); `done` hears of each file made and
// may stop the run by answering false. Gives the files written.
Result<QStringList> writeFolder(const DueNotices::Batch& batch, const DueNotices::Sender& sender,
                                const QString& folder,
                                const std::function<bool(int done)>& progress = {});

} // namespace DueNoticePages
