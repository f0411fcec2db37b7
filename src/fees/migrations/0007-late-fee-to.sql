-- Each receipt keeps the day its late fee ran to, so the next receipt of the installment is
-- charged only from there (a receipt stored before ran its late fee to the day it was saved),
-- and what the installment still owed after it, for the receipt to print.
ALTER TABLE feemast ADD COLUMN latefeeto TEXT;
UPDATE feemast SET latefeeto = receiptdt;
ALTER TABLE feemast ADD COLUMN balance INTEGER;
