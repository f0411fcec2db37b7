-- Academic calendar, syllabus and feedback.
-- Dates are TEXT in ISO form yyyy-mm-dd. Text compares without regard to letter case.

-- Events and holidays of a session; holiday is 1 for a holiday, 0 for an event.
-- holidayid is given by the database.
CREATE TABLE holidays (
    holidayid    INTEGER PRIMARY KEY AUTOINCREMENT,
    holidaytitle TEXT COLLATE NOCASE,
    startingdate TEXT,
    endingdate   TEXT,
    session      TEXT COLLATE NOCASE,
    holiday      INTEGER
);
CREATE INDEX holidays_session ON holidays (session, holiday);
CREATE INDEX holidays_dates ON holidays (startingdate, endingdate);

-- Topics of a class and subject (subject name, a space, subtype) with the days planned.
-- No key: a class and subject is replaced as a whole; roworder numbers the topics in order.
-- days may be a fraction (2.5).
CREATE TABLE syllabus (
    class    TEXT COLLATE NOCASE,
    subject  TEXT COLLATE NOCASE,
    topic    TEXT COLLATE NOCASE,
    days     REAL,
    roworder INTEGER
);
CREATE INDEX syllabus_class ON syllabus (class, subject);

-- Feedback remarks about a student, a subject and a teacher (by name).
CREATE TABLE stufeedback (
    feedbackid INTEGER PRIMARY KEY,
    enrolno    TEXT COLLATE NOCASE,
    class      TEXT COLLATE NOCASE,
    subject    TEXT COLLATE NOCASE,
    teacher    TEXT COLLATE NOCASE,
    feedback   TEXT COLLATE NOCASE,
    feedbackdt TEXT
);
CREATE INDEX stufeedback_enrolno ON stufeedback (enrolno, feedbackdt);

CREATE TABLE teacherfeedback (
    feedbackid INTEGER PRIMARY KEY,
    enrolno    TEXT COLLATE NOCASE,
    class      TEXT COLLATE NOCASE,
    subject    TEXT COLLATE NOCASE,
    teacher    TEXT COLLATE NOCASE,
    feedback   TEXT COLLATE NOCASE,
    feedbackdt TEXT
);
CREATE INDEX teacherfeedback_teacher ON teacherfeedback (teacher, feedbackdt);
CREATE INDEX teacherfeedback_enrolno ON teacherfeedback (enrolno);
