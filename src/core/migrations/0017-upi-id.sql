-- The school's UPI id and the name payers see with it, for the payment codes on due notices;
-- empty until the office sets them.
ALTER TABLE generaladmn ADD COLUMN upiid TEXT;
ALTER TABLE generaladmn ADD COLUMN upiname TEXT;
-- Due Notices under Fee, after Fee Deposit: the rows after it move down one place. An ordinary
-- right: a user without a row for it has it, as with every item not given on purpose.
UPDATE menu SET roworder = roworder + 1 WHERE roworder > 32;
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (90, 'Due Notices', 22, 33);
