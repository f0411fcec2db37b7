-- Each receipt keeps how it was paid (cash, cheque, upi, card or transfer) and the reference
-- that way of paying leaves. A receipt stored before was paid by cheque when it was marked as
-- paid by bank, else in cash; bybank stays, 0 for cash alone.
ALTER TABLE feemast ADD COLUMN paymode TEXT COLLATE NOCASE;
ALTER TABLE feemast ADD COLUMN payref TEXT COLLATE NOCASE;
UPDATE feemast SET paymode = CASE WHEN coalesce(bybank, 0) <> 0 THEN 'cheque' ELSE 'cash' END;
