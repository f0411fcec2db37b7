-- Files of the first release could be written before a financial year was set; start-up gives
-- a new school the year of today, and so does this step.
UPDATE generaladmn SET Financialyear = :currentyear
 WHERE coalesce(cast(Financialyear AS text), '') = '';
