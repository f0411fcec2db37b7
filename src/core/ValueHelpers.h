#pragma once

#include "core/Db.h"
#include "core/Result.h"

#include <QString>
#include <QStringList>

// Small shared routines for sessions, enrolment numbers, amounts in words and id lookups.

// Sessions from 1990-1991 up to the one that starts next calendar year, plus the current
// session if it lies outside that range; ascending.
QStringList SessionList();
// "2002-2003" gives "2003-2004"; empty gives empty.
QString NextSession(const QString& session);
// "2-3/12" gives "2002-2003/0012"; text that does not fit the short form is returned unchanged.
QString NormalizeEnrolNo(const QString& typed);
// Words for a whole amount in lakh, thousand and hundred; each word ends in a space.
QString AmountInWords(qint64 amount);
// Words for 0 to 99; 0 gives the empty text.
QString NumberWords(int number);
// Every class-section as "class-section" with its classid, in class order.
Result<QList<Db::Named>> ClassSectionNames();
// teacherid of the teacher of exactly that name; 0 when none.
Result<int> TeacherIdByName(const QString& name);
// uniqueid of the subject whose name and subtype read as the text (letter case aside); 0 when
// none.
Result<int> SubjectTypeId(const QString& subjectText);
// The key code of the same character in upper case.
int UpperCaseKey(int keyCode);
