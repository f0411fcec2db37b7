-- Restoring the data and reading the audit log become rights given only on purpose: a user
-- without a stored "Yes" lacks them. Those who manage the software users keep what they had;
-- everyone else loses both.
UPDATE userdtl SET show = 'No'
 WHERE menu IN (SELECT Name FROM menu WHERE menuid IN (88, 89))
   AND EXISTS (SELECT 1 FROM userdtl s JOIN menu p ON p.Name = s.menu
                WHERE s."user" = userdtl."user" AND p.menuid IN (1, 5)
                  AND upper(substr(s.show, 1, 1)) = 'N');
INSERT INTO userdtl ("user", menu, show)
SELECT u."user", m.Name,
       CASE WHEN EXISTS (SELECT 1 FROM userdtl s JOIN menu p ON p.Name = s.menu
                          WHERE s."user" = u."user" AND p.menuid IN (1, 5)
                            AND upper(substr(s.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM users u, menu m
 WHERE m.menuid IN (88, 89)
   AND NOT EXISTS (SELECT 1 FROM userdtl d WHERE d."user" = u."user" AND d.menu = m.Name);
