-- Transaction, Import Students: a menu item of its own, given to each user with rights as he
-- has the Admission Form.
INSERT INTO menu (menuid, Name, parentid, roworder) VALUES (91, 'Import Students', 16, 91);
INSERT INTO userdtl ("user", menu, show)
SELECT DISTINCT d."user", 'Import Students',
       CASE WHEN EXISTS (SELECT 1 FROM userdtl a
                          WHERE a."user" = d."user" AND a.menu = 'Admission Form'
                            AND upper(substr(a.show, 1, 1)) = 'N')
            THEN 'No' ELSE 'Yes' END
  FROM userdtl d;
