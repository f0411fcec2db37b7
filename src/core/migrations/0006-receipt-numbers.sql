-- Each kind of receipt keeps the highest number it has given, so deleting the row that holds
-- it frees nothing; the counters start from the receipts stored (and, for the fee receipts of
-- the financial year in use, from its stored last number when that is higher).
CREATE TABLE receiptcounter (
    kind   TEXT COLLATE NOCASE NOT NULL,
    year   INTEGER NOT NULL,
    lastno INTEGER NOT NULL,
    PRIMARY KEY (kind, year)
);
INSERT INTO receiptcounter (kind, year, lastno)
SELECT 'FEE', y, max(n)
  FROM (SELECT Year AS y, ReceiptNo AS n FROM feemast
        UNION ALL
        SELECT Financialyear, lastadmrecptno FROM generaladmn
         WHERE Financialyear IS NOT NULL AND lastadmrecptno > 0) t
 WHERE y IS NOT NULL
 GROUP BY y;
INSERT INTO receiptcounter (kind, year, lastno)
SELECT 'APPLICATION', 0, m FROM (SELECT max(receiptno) AS m FROM application) t WHERE m IS NOT NULL;
INSERT INTO receiptcounter (kind, year, lastno)
SELECT 'REGISTRATION', 0, m FROM (SELECT max(receiptno) AS m FROM registration) t WHERE m IS NOT NULL;
-- Copies printed of each receipt; every copy after the first is marked as a duplicate.
CREATE TABLE receiptcopies (
    kind      TEXT COLLATE NOCASE NOT NULL,
    year      INTEGER NOT NULL,
    receiptno INTEGER NOT NULL,
    copies    INTEGER NOT NULL,
    PRIMARY KEY (kind, year, receiptno)
);
