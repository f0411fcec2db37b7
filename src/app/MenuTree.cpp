/*
 * Holds the main window's whole menu structure as one static table and finds rows in it by
 * objectName or by permission id. The table is built on the first call to menuTree() and lives for
 * the rest of the program, so the pointers the two menuEntry lookups hand out stay valid and may
 * be kept. Both lookups scan the rows in menu-bar order and return the first match. Menu rows
 * carry permission ids as well as items, so rights can name a whole menu. Separators have no name
 * and id 0, so neither lookup can return one.
 */
#include "app/MenuTree.h"

using Kind = MenuEntry::Kind;

// Callers get the table by reference; it is never copied or changed after it is built.
const QList<MenuEntry>& menuTree()
{
    // A function-local static is initialised once, on first use, and C++ makes that initialisation
    // thread-safe. Each row fills name, caption, parent, id and kind; the two trailing fields stay
    // nullptr unless a report row gives them. For example, the mnuStrength row sets reportKind
    // "CLASSSTRENGTH" and screenCaption "Class Strength Report", while mnuApply sets only the kind
    // and leaves the caption nullptr. Rows with id 0, such as mnudivmaster or mnucancel, cannot be
    // reached by the id lookup, so no permission id can hide them.
    static const QList<MenuEntry> tree{
        {"MnuFile", "&File", nullptr, 1, Kind::Menu},
        {"MnuSch", "&School Details", "MnuFile", 2, Kind::Item},
        {"mnuRooms", "Roo&m Details", "MnuFile", 3, Kind::Item},
        {"MnuAdmn", "&Administrative Details", "MnuFile", 4, Kind::Item},
        {"MnuUsers", "Software &Users", "MnuFile", 5, Kind::Item},
        {nullptr, nullptr, "MnuFile", 0, Kind::Separator},
        {"MnuExt", "E&xit Application", "MnuFile", 6, Kind::Item},
        {"mnuMasters", "&Masters", nullptr, 7, Kind::Menu},
        {"mnuHouseMaster", "&House Master", "mnuMasters", 8, Kind::Item},
        {"MnuStudentMaster", "&Student Master", "mnuMasters", 9, Kind::Item},
        {"MnuFacultyMaster", "&Teachers' Details", "mnuMasters", 10, Kind::Item},
        {"MnuImportTeachers", "Import T&eachers...", "mnuMasters", 93, Kind::Item},
        {"MnuTransdtl", "T&ransport Details", "mnuMasters", 11, Kind::Menu},
        {"MnuTransMaster", "&Stoppage Details", "MnuTransdtl", 12, Kind::Item},
        {"mnuRoute", "&Route Details", "MnuTransdtl", 13, Kind::Item},
        {nullptr, nullptr, "MnuTransdtl", 0, Kind::Separator},
        {"MnuImportStoppages", "&Import Stoppages...", "MnuTransdtl", 94, Kind::Item},
        {"MnuClassSec", "&Class Section", "mnuMasters", 14, Kind::Item},
        {"MnuSub", "Su&bjects", "mnuMasters", 15, Kind::Item},
        {"mnuclasssubject", "&Class S&ubject", "mnuMasters", 87, Kind::Item},
        {"MnuTrans1", "&Transaction", nullptr, 16, Kind::Menu},
        {"mnuApp", "&Application Form", "MnuTrans1", 17, Kind::Item},
        {"MnuRegistration", "&Registration Form", "MnuTrans1", 18, Kind::Item},
        {"MnuStuMaster", "&Admission Form", "MnuTrans1", 19, Kind::Item},
        {"MnuClassAllot", "&Class Promotion", "MnuTrans1", 20, Kind::Item},
        {"MnuTCIssue", "&TC Issue", "MnuTrans1", 21, Kind::Item},
        {nullptr, nullptr, "MnuTrans1", 0, Kind::Separator},
        {"MnuImportStudents", "&Import Students...", "MnuTrans1", 91, Kind::Item},
        {"MnuFeeMaster", "F&ee", nullptr, 22, Kind::Menu},
        {"MnuFeeStru", "&Fee Structure", "MnuFeeMaster", 23, Kind::Menu},
        {"MnuDefHeads", "Fee &Heads", "MnuFeeStru", 77, Kind::Item},
        {"MnuDefBreakup", "Fee &Installments", "MnuFeeStru", 24, Kind::Item},
        {"MnuClassFee", "Fee &Allotment", "MnuFeeStru", 25, Kind::Item},
        {"MnuExemption", "&Exemption Details", "MnuFeeMaster", 26, Kind::Menu},
        {"Mnuexesch", "&Exempt Schemes", "MnuExemption", 27, Kind::Item},
        {"MnuExSch", "&Student Exemption Scheme", "MnuExemption", 28, Kind::Item},
        {nullptr, nullptr, "MnuFeeMaster", 0, Kind::Separator},
        {"MnuGenDues", "&Generate Dues", "MnuFeeMaster", 29, Kind::Item},
        {"MnuFeeDeposit", "Fee &Deposit ", "MnuFeeMaster", 30, Kind::Item},
        {"MnuDueNotices", "Due &Notices", "MnuFeeMaster", 90, Kind::Item},
        {"MnuAtn", "&Attendance", nullptr, 31, Kind::Menu},
        {"MnuLeaveRes", "Leave &Reasons", "MnuAtn", 32, Kind::Item},
        {"MnuAbsCode", "Absent &Code", "MnuAtn", 33, Kind::Item},
        {nullptr, nullptr, "MnuAtn", 0, Kind::Separator},
        {"mnumonthlystudentattendance", "&Monthly Student Attendance", "MnuAtn", 0, Kind::Item},
        {"MnuStuLeave", "S&tudent Leave Form", "MnuAtn", 34, Kind::Item},
        {"MnuClassAtn", "Clas&s Attendance", "MnuAtn", 35, Kind::Item},
        {"mnuattandetail", "Student Attendance &Details", "MnuAtn", 36, Kind::Item},
        {nullptr, nullptr, "MnuAtn", 0, Kind::Separator},
        {"MnuTeachLeave", "Teacher &Leave", "MnuAtn", 37, Kind::Item},
        {"MnuTeachAtn", "Teacher &Attendance", "MnuAtn", 38, Kind::Item},
        {"Mnuexam", "Report &Card", nullptr, 78, Kind::Menu},
        {"mnucategorymaster", "&Category Master", "Mnuexam", 79, Kind::Item},
        {"mnutermmaster", "&Term Master", "Mnuexam", 80, Kind::Item},
        {"mnudefinegrade", "&Define Grade", "Mnuexam", 81, Kind::Item},
        {"mnudivmaster", "Di&vision Master", "Mnuexam", 0, Kind::Item},
        {nullptr, nullptr, "Mnuexam", 0, Kind::Separator},
        {"mnutestannounce", "&Test Announcement", "Mnuexam", 82, Kind::Item},
        {"mnumarksentry", "&Marks Entry", "Mnuexam", 83, Kind::Item},
        {nullptr, nullptr, "Mnuexam", 0, Kind::Separator},
        {"mnugradeSheet", "&Grade sheet", "Mnuexam", 84, Kind::Item},
        {"mnumonthly", "Monthly &Performance Report", "Mnuexam", 0, Kind::Item},
        {"MnuMarkSheet", "&Mark-Sheet", "Mnuexam", 85, Kind::Item},
        {"mnuclassper", "&C&lass Performance", "Mnuexam", 86, Kind::Item},
        {"MnuAcad", "Mis&cellaneous", nullptr, 39, Kind::Menu},
        {"MnuHoliday", "&Academic Calendar", "MnuAcad", 40, Kind::Item},
        {"MunSyll", "&Syllabus", "MnuAcad", 41, Kind::Item},
        {"MnuFeedback", "Student &Feedback", "MnuAcad", 42, Kind::Item},
        {"MnuTeachFeedback", "&Teacher Feedback", "MnuAcad", 43, Kind::Item},
        {"MnuStuRep", "&Reports (General)", nullptr, 44, Kind::Menu},
        {"MnuMasterRep", "&Master Reports", "MnuStuRep", 45, Kind::Menu},
        {"mnuRouteDetail", "&Route Details", "MnuMasterRep", 46, Kind::Item},
        {"MnuTrans", "&Transport Charges", "MnuMasterRep", 47, Kind::Item},
        {"mnuFloorRoom", "Roo&m Details", "MnuMasterRep", 48, Kind::Item},
        {"mnuTeacher", "Teachers' &Details", "MnuMasterRep", 49, Kind::Item},
        {"mnuApply", "&Application Report", "MnuStuRep", 50, Kind::Item, "APPLICATION", nullptr},
        {"mnuRegrep", "&Registration Report", "MnuStuRep", 51, Kind::Item, "REGISTRATION", nullptr},
        {"mnuAdmission", "A&dmission Report", "MnuStuRep", 52, Kind::Item, "ADMISSION", nullptr},
        {"MnuClassWiseRep", "&Class Related Reports", "MnuStuRep", 53, Kind::Menu},
        {"mnuStrength", "&Class Strength Report", "MnuClassWiseRep", 54, Kind::Item,
         "CLASSSTRENGTH", "Class Strength Report"},
        {"housewisestudentreport", "&House Wise Student Report", "MnuClassWiseRep", 55, Kind::Item},
        {"mnuStudentList", "&Students' List", "MnuClassWiseRep", 56, Kind::Item, "STUDENT LIST",
         nullptr},
        {"mnuParent", "&Parents' Details", "MnuClassWiseRep", 57, Kind::Item, "PARENT DETAIL",
         "&Parents' Details"},
        {"FrmMiscRep", "&Miscellaneous", "MnuStuRep", 58, Kind::Menu},
        {"MnuAcadCalRep", "&Academic Calendar", "FrmMiscRep", 59, Kind::Item},
        {"MnuSyllRep", "&Syllabus", "FrmMiscRep", 60, Kind::Item},
        {"MnuStufeedbackRep", "Student &Feedback", "FrmMiscRep", 61, Kind::Item},
        {"MnuTeachFeedbackRep", "&Teacher Feedback", "FrmMiscRep", 62, Kind::Item},
        {nullptr, nullptr, "MnuStuRep", 0, Kind::Separator},
        {"mnuGlance", "School at a &Glance", "MnuStuRep", 92, Kind::Item},
        {"mnurep", "Re&ports (Fee)", nullptr, 63, Kind::Menu},
        {"mnuTransport", "&Transport Fee Details", "mnurep", 64, Kind::Menu},
        {"MnuClassWise", "&Class-wise", "mnuTransport", 65, Kind::Item, "CLASS-WISE",
         "Class Wise Transport Fee"},
        {"mnuRoutewise", "&Route-wise", "mnuTransport", 66, Kind::Item, "ROUTE-WISE",
         "Route Wise Transport Fee"},
        {"mnuDues", "&Due Fee Report", "mnurep", 67, Kind::Item, "FEEDUE", "Due Fee Report"},
        {"mnuExempts", "&Exempted Fee Report", "mnurep", 68, Kind::Item, "EXEMPTFEE",
         "Exempted Fee Report"},
        {"mnucancel", "&Cancelled Receipts", "mnurep", 0, Kind::Item, "CANCELLED",
         "Cancelled Receipts"},
        {"MnuFee", "&Fee Deposits", "mnurep", 69, Kind::Menu},
        {"mnudatewise", "Date-wise Deposit &Summary", "MnuFee", 70, Kind::Item, "FEEDEPOSIT",
         nullptr},
        {"mnudetails", "Date-wise Deposit &Details", "MnuFee", 71, Kind::Item, "FEEDETAIL",
         nullptr},
        {"MnuHist", "&Fee Deposit History", "MnuFee", 72, Kind::Item},
        {"mnutools", "T&ools", nullptr, 73, Kind::Menu},
        {"MnuCalc", "&Calculator", "mnutools", 74, Kind::Item},
        {"MnuCompact", "Compact &Database", "mnutools", 75, Kind::Item},
        {"MnuBackup", "&Backup Database", "mnutools", 76, Kind::Item},
        {"MnuRestore", "&Restore Database...", "mnutools", 88, Kind::Item},
        {"MnuAuditLog", "&Audit Log", "mnutools", 89, Kind::Item},
        {nullptr, nullptr, "mnutools", 0, Kind::Separator},
        {"MnuOutbox", "&Outbox", "mnutools", 95, Kind::Item},
        {"MnuMessagesSetup", "&Messages Setup", "mnutools", 96, Kind::Item},
    };
    // The reference is to the static table itself, which is why menuEntry can return the address
    // of a row.
    return tree;
}

// The name is compared against every row in turn, which is a linear walk of about a hundred
// entries on each call.
const MenuEntry* menuEntry(const QString& name)
{
    // The scan runs in table order, so if two rows ever shared a name the earlier one would be
    // returned.
    for (const MenuEntry& e : menuTree()) {
        // The null check skips separator rows, whose name is nullptr and so cannot be wrapped in
        // QLatin1String for comparison.
        if (e.name && name == QLatin1String(e.name))
            return &e;
    }
    // An unknown name and an empty name both end here.
    return nullptr;
}

// This lookup turns a rights menuid into its row; MenuNameForId and SetMenuAccess depend on it.
const MenuEntry* menuEntry(int id)
{
    // Many rows share id 0, and the very first of them is the separator under File. Without this
    // guard, menuEntry(0) would return that separator, and MenuNameForId(0) would yield an empty
    // name instead of none at all. Negative ids can never match a row, so they are refused here
    // too.
    if (id <= 0)
        return nullptr;
    // Every row is visited, so menus, items and separators are all candidates; only the id decides
    // the match.
    for (const MenuEntry& e : menuTree()) {
        // Returns the first row with that id. For example, 67 gives the mnuDues row, so
        // MenuNameForId(67) returns "mnuDues".
        if (e.id == id)
            return &e;
    }
    // An id that is not in the table, such as 97, gives nullptr. MenuNameForId then returns an
    // empty string, and SetMenuAccess hides nothing.
    return nullptr;
}
