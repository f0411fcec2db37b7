/*
 * Lays due notices out as pages of drawing items, measured in millimetres, for PagePainter. sheets
 * puts two notices on each A4-sized page with a dashed cut line between them, and single gives one
 * notice on a half-sheet page. NoticeLayout draws one notice at a vertical offset in a fixed
 * order: heading, student fields, heads table, an optional UPI code block, then the closing words.
 * The closing is placed below whichever of the table and the code block ends lower. writePdf and
 * writeFolder hand these models to PagePainter and turn its fault text into a Refusal.
 */
#include "fees/DueNoticePages.h"

#include "core/DateText.h"
#include "fees/UpiCode.h"
#include "reportengine/FormulaEvaluator.h"
#include "reportengine/PagePainter.h"
#include "reportengine/TextMeasure.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace DueNoticePages
{

namespace
{

constexpr double SheetWidth = 210;
constexpr double HalfSheet = 148.5;
constexpr double Left = 15;
// The text spans 180 mm between 15 mm margins. The code sits at the right edge, from 153 to 195
// mm, clear of the 112 mm table that ends at 127 mm.
constexpr double Width = SheetWidth - 2 * Left;
constexpr double TableWidth = 112;
constexpr double CodeSide = 42; // the code with its quiet zone
constexpr double CodeLeft = Left + Width - CodeSide;

QString money(qint64 rupees)
{
    return FormulaEvaluator::format(QVariant(rupees), QStringLiteral("money"));
}

LayoutFont font(double size, bool bold = false)
{
    LayoutFont f;
    f.size = size;
    f.bold = bold;
    return f;
}

// Lays one notice out on a page, its top `top` mm down the sheet.
class NoticeLayout
{
public:
    NoticeLayout(Page& page, double top, TextMeasure& measure)
        : m_page(page), m_top(top), m_measure(measure)
    {
    }

    void draw(const DueNotices::Batch& b, const DueNotices::Notice& n, const DueNotices::Sender& s)
    {
        heading(b, s);
        student(b, n);
        const double tableBottom = heads(n);
        const QString link = upiLink(b, n, s);
        if (!link.isEmpty())
            code(link, n, s);
        // m_codeBottom is read only when a link exists, since only code() sets it. The closing
        // starts 6 mm below the lower of the table and the code block.
        closing(b, n, std::max(tableBottom, link.isEmpty() ? 0.0 : m_codeBottom) + 6);
    }

private:
    // Coordinates are relative to the notice's top; m_top is added here, so the same layout serves
    // either half of a sheet.
    void text(double x, double y, double w, double h, const QString& t, const LayoutFont& f,
              Qt::Alignment align = Qt::AlignLeft, bool border = false)
    {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.rect = QRectF(x, m_top + y, w, h);
        // Text is shortened with an ellipsis to fit its width, less the cell padding on both sides
        // when the box is bordered.
        const double room = border ? w - 2 * PagePainter::cellPadding : w;
        item.text = m_measure.elided(t, f, room);
        item.font = f;
        item.align = align;
        item.border = border;
        m_page.items.append(item);
    }

    // Unlike text(), the words are not shortened; the item is marked to wrap inside its box.
    void wrapped(double x, double y, double w, double h, const QString& t, const LayoutFont& f)
    {
        PageItem item;
        item.kind = PageItem::Kind::Text;
        item.rect = QRectF(x, m_top + y, w, h);
        item.text = t;
        item.font = f;
        item.wrap = true;
        m_page.items.append(item);
    }

    void line(double x, double y, double w, double pen = 0.3)
    {
        PageItem item;
        item.kind = PageItem::Kind::Line;
        item.rect = QRectF(x, m_top + y, w, 0);
        item.pen = pen;
        m_page.items.append(item);
    }

    void heading(const DueNotices::Batch& b, const DueNotices::Sender& s)
    {
        text(Left, 9, Width, 8, s.school, font(14, true), Qt::AlignHCenter);
        if (!s.address.isEmpty())
            text(Left, 17, Width, 5, s.address, font(9), Qt::AlignHCenter);
        text(Left, 23, Width, 7, QStringLiteral("FEE DUE NOTICE"), font(12, true),
             Qt::AlignHCenter);
        // The date shares the title's line, right-aligned in the last 50 mm.
        text(Left + Width - 50, 23, 50, 7, QStringLiteral("Date: ") + DateText::toScreen(b.asOf),
             font(9), Qt::AlignRight);
        line(Left, 31, Width, 0.4);
    }

    void field(double x, double y, double labelWidth, double w, const QString& label,
               const QString& value)
    {
        text(x, y, labelWidth, 5.5, label, font(9));
        text(x + labelWidth, y, w - labelWidth, 5.5, value, font(9, true));
    }

    void student(const DueNotices::Batch& b, const DueNotices::Notice& n)
    {
        // The fields sit in two columns of 90 mm each, with 28 mm labels and rows 5.5 mm apart.
        const double half = Width / 2;
        field(Left, 33, 28, half, QStringLiteral("Student"), n.name);
        field(Left + half, 33, 28, half, QStringLiteral("Enrolment No."), n.enrolNo);
        field(Left, 38.5, 28, half, QStringLiteral("Father's Name"), n.fatherName);
        field(Left + half, 38.5, 28, half, QStringLiteral("Class"),
              n.classSection.isEmpty() ? QStringLiteral("-") : n.classSection);
        field(Left, 44, 28, half, QStringLiteral("Installment"),
              QStringLiteral("%1 (%2)").arg(b.installment, b.session));
        field(Left + half, 44, 28, half, QStringLiteral("Due Date"),
              n.dueDate.isValid() ? DateText::toScreen(n.dueDate) : QStringLiteral("-"));
    }

    // The heads, the late fee and the total in bordered rows; gives the bottom of the table.
    double heads(const DueNotices::Notice& n)
    {
        const double top = 52;
        // The table is meant to fit in 68 mm, from 52 to 120 mm.
        const double room = 120 - top; // above the closing lines
        const qsizetype rows = n.heads.size() + 3;
        // The rows are the heads plus the heading, late-fee and total rows, each room/rows mm
        // tall, kept between 3.6 and 5.5. 5 heads give 8 rows of 8.5 mm, clamped to 5.5. 13 heads
        // give 16 rows of 4.25 mm, which also drops the font to 7.5. From 16 heads on, the rows
        // stay at 3.6 mm and the table ends below 120 mm.
        const double h = std::clamp(room / double(rows), 3.6, 5.5);
        const LayoutFont plain = font(h < 4.5 ? 7.5 : 9);
        const LayoutFont bold = font(plain.size, true);
        const double amountWidth = 32;
        const double headWidth = TableWidth - amountWidth;
        double y = top;
        const auto row = [&](const QString& head, const QString& amount, const LayoutFont& f) {
            text(Left, y, headWidth, h, head, f, Qt::AlignLeft, true);
            text(Left + headWidth, y, amountWidth, h, amount, f, Qt::AlignRight, true);
            y += h;
        };
        row(QStringLiteral("Fee Head"), QStringLiteral("Amount (Rs.)"), bold);
        for (const DueNotices::Line& l : n.heads)
            row(l.head, money(l.amount), plain);
        // The late-fee row names its reason only when there is an amount; otherwise it shows just
        // the date and the zero amount.
        const QString late =
            n.late.amount() > 0
                ? QStringLiteral("Late fee to %1 (%2)")
                      .arg(DateText::toScreen(n.late.to), n.late.why())
                : QStringLiteral("Late fee to %1").arg(DateText::toScreen(n.late.to));
        row(late, money(n.late.amount()), plain);
        row(QStringLiteral("Total to pay"), money(n.total()), bold);
        return y;
    }

    void code(const QString& link, const DueNotices::Notice& n, const DueNotices::Sender& s)
    {
        const auto matrix = UpiCode::encode(link);
        // The code block starts at 50 mm, beside the top of the table.
        const double top = 50;
        if (matrix) {
            // The 42 mm side holds the matrix plus a quiet zone on each side. Each module is
            // therefore 42/(size + 2×QuietZone) mm, and the squares start one quiet zone in from
            // the block's corner.
            const int grid = matrix->size + 2 * UpiCode::QuietZone;
            const double module = CodeSide / grid;
            PageItem item;
            item.kind = PageItem::Kind::Squares;
            item.rect = QRectF(CodeLeft + UpiCode::QuietZone * module,
                               m_top + top + UpiCode::QuietZone * module, matrix->size * module,
                               matrix->size * module);
            item.grid = matrix->size;
            item.filled = matrix->dark;
            m_page.items.append(item);
        }
        // The captions run 8 mm further left than the code. They are drawn even when encoding
        // failed and no squares were added.
        const double x = CodeLeft - 8;
        const double w = CodeSide + 8;
        double y = top + CodeSide;
        text(x, y, w, 4.5, QStringLiteral("Scan to pay by UPI"), font(8, true), Qt::AlignHCenter);
        y += 4.5;
        text(x, y, w, 4.5, QStringLiteral("Rs. ") + money(n.total()), font(8, true),
             Qt::AlignHCenter);
        y += 4.5;
        text(x, y, w, 4.5, s.upiName, font(7.5), Qt::AlignHCenter);
        y += 4;
        // upiId is present here, because code() runs only when upiLink gave a link, and that needs
        // the id.
        text(x, y, w, 4.5, *s.upiId, font(7.5), Qt::AlignHCenter);
        // With the block at 50 mm, the captions start at 92 mm and end at 109.5 mm, so the closing
        // starts no higher than 115.5 mm.
        m_codeBottom = y + 4.5;
    }

    void closing(const DueNotices::Batch& b, const DueNotices::Notice& n, double y)
    {
        QString words = QStringLiteral("Please pay Rs. %1 by %2.")
                            .arg(money(n.total()), DateText::toScreen(b.lastDate));
        // The per-day wording is used only when a daily late fee is set.
        if (n.late.perDay > 0)
            words += QStringLiteral(" A late fee of Rs. %1 a day is added from the day after "
                                    "the due date until the fee is paid; ignore this notice if "
                                    "you have paid already.")
                         .arg(n.late.perDay);
        else
            words += QStringLiteral(" Ignore this notice if you have paid already.");
        // The wrapped words get a 10 mm box, and the sign-off sits 13 mm below their top.
        wrapped(Left, y, Width, 10, words, font(8.5));
        text(Left + Width - 50, y + 13, 50, 5, QStringLiteral("Accounts Office"), font(9),
             Qt::AlignRight);
    }

    Page& m_page;
    double m_top = 0;
    TextMeasure& m_measure;
    double m_codeBottom = 0;
};

// A dashed line across the sheet, to cut along.
void cutLine(Page& page, double y)
{
    // The dashes are 3 mm long every 5 mm, from 0 to 205 mm, so 42 of them. y is absolute, not
    // offset by a notice's top.
    for (double x = 0; x < SheetWidth; x += 5) {
        PageItem dash;
        dash.kind = PageItem::Kind::Line;
        dash.rect = QRectF(x, y, 3, 0);
        dash.pen = 0.2;
        page.items.append(dash);
    }
}

QString title(const DueNotices::Batch& b)
{
    return QStringLiteral("Due Notices: %1, %2").arg(b.installment, b.session);
}

} // namespace

QString upiLink(const DueNotices::Batch& b, const DueNotices::Notice& n,
                const DueNotices::Sender& s)
{
    // An empty link tells the layout to draw no code block.
    if (!s.upiId)
        return {};
    return UpiCode::link(*s.upiId, s.upiName, n.total(), DueNotices::paymentNote(b, n));
}

PageModel sheets(const DueNotices::Batch& b, const DueNotices::Sender& s)
{
    PageModel model;
    model.title = title(b);
    model.pageSize = QSizeF(SheetWidth, 2 * HalfSheet);
    // One TextMeasure serves every notice of the model.
    TextMeasure measure;
    for (qsizetype i = 0; i < b.notices.size(); i += 2) {
        Page page;
        // Notices go two to a page: the even-indexed one on top and the next one 148.5 mm down. An
        // odd count leaves the last page's lower half empty, but it still gets the cut line.
        NoticeLayout(page, 0, measure).draw(b, b.notices.at(i), s);
        cutLine(page, HalfSheet);
        if (i + 1 < b.notices.size())
            NoticeLayout(page, HalfSheet, measure).draw(b, b.notices.at(i + 1), s);
        model.pages.append(page);
    }
    return model;
}

PageModel single(const DueNotices::Batch& b, const DueNotices::Notice& n,
                 const DueNotices::Sender& s)
{
    PageModel model;
    model.title = title(b) + QStringLiteral(", ") + n.name;
    model.pageSize = QSizeF(SheetWidth, HalfSheet);
    model.topHalf = true;
    TextMeasure measure;
    Page page;
    NoticeLayout(page, 0, measure).draw(b, n, s);
    model.pages.append(page);
    return model;
}

QString fileName(const DueNotices::Notice& n)
{
    QString name;
    // The enrolment number and name are joined and simplified, then anything other than letters,
    // digits, spaces and hyphens becomes '_'. "E12/3" with "A.B." gives "E12_3 A_B_.pdf".
    for (const QChar c : QStringLiteral("%1 %2").arg(n.enrolNo, n.name).simplified())
        name += c.isLetterOrNumber() || c == u' ' || c == u'-' ? c : QChar(u'_');
    // The name is cut to 120 characters and trimmed; if nothing is left, the file is named
    // "notice.pdf".
    name = name.left(120).trimmed();
    return (name.isEmpty() ? QStringLiteral("notice") : name) + QStringLiteral(".pdf");
}

Check writePdf(const DueNotices::Batch& b, const DueNotices::Sender& s, const QString& path)
{
    const QString fault = PagePainter::writePdf(sheets(b, s), path);
    if (fault.isEmpty())
        return {};
    return Refusal{{}, fault, QStringLiteral("Error"), Msg::Icon::Critical};
}

Result<QStringList> writeFolder(const DueNotices::Batch& b, const DueNotices::Sender& s,
                                const QString& folder, const std::function<bool(int)>& progress)
{
    const QDir dir(folder);
    // A blank folder name is refused before the existence check.
    if (folder.trimmed().isEmpty() || !dir.exists())
        return Refusal{{},
                       QStringLiteral("The folder %1 is not there; choose another")
                           .arg(QDir::toNativeSeparators(folder)),
                       QStringLiteral("Error"),
                       Msg::Icon::Critical};
    QStringList written;
    for (const DueNotices::Notice& n : b.notices) {
        const QString path = dir.filePath(fileName(n));
        const QString fault = PagePainter::writePdf(single(b, n, s), path);
        // The first failing file stops the run, and the message counts the files already written,
        // which stay in the folder.
        if (!fault.isEmpty())
            return Refusal{{},
                           QStringLiteral("%1\n%2 of %3 notices were written before it.")
                               .arg(fault)
                               .arg(written.size())
                               .arg(b.notices.size()),
                           QStringLiteral("Error"),
                           Msg::Icon::Critical};
        written << path;
        // A progress callback that returns false stops early, and the paths written so far are
        // still returned as a success.
        if (progress && !progress(int(written.size())))
            break;
    }
    return written;
}

} // namespace DueNoticePages
