#pragma once

#include "core/screens/StudentTaker.h"
#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"
#include "fees/screens/FeeStudentPart.h"

#include <QList>
#include <QWidget>
#include <optional>

class FeeDuesList;
class FeeLinesPart;
class FeeReceiptsTab;
class FeeSearchPanel;
class PaidByPart;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TransportPart;

// The fee counter: takes the fees of a student's installment against a numbered receipt, and
// looks up, cancels and prints stored receipts; the second tab lists a student's receipts.
class FrmFeeDeposit : public QWidget, public StudentTaker
{
    Q_OBJECT
public:
    explicit FrmFeeDeposit(QWidget* parent = nullptr);

    bool inShow() const { return m_inShow; }
    void takeStudent(const QString& enrolNo, const QStringList& listed) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildMainTab();
    QWidget* buildStudentPart(QWidget* tab);
    QWidget* buildPaymentPart(QWidget* tab);
    QLayout* buildCommands();
    void wire();
    void wireParts();

    // Entry mode.
    void loadSession();
    void rebuildHeads(const QList<FeeDeposit::Item>& heads);
    void installmentChosen();
    void studentChosen();
    void enrolTyped();
    void loadAmounts();
    void showStudent();
    bool showDueDate();
    void proposeReceiptNo();
    void workOutLateFee();
    void updateTotal();
    void save();
    void showDueAgain(const QString& field);
    void clearForNext();

    // Show mode and receipts.
    void enterShowMode();
    void lookUpReceipt();
    void showReceipt(const Receipts::Receipt& r);
    void setShowCommands(bool showing, bool canCancel);
    void leaveShowMode();
    void done();
    void cancelReceipt();
    void print();
    void fillYears();

    FeeDeposit::Payment payment() const;

    QTabWidget* m_tabs = nullptr;
    FeeStudentPart::Controls m_head; // session, student, installment, receipt number
    PaidByPart* m_paidBy = nullptr;
    TransportPart* m_transport = nullptr;
    FeeLinesPart* m_fees = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_exit = nullptr;
    FeeDuesList* m_dues = nullptr;
    FeeSearchPanel* m_searchPanel = nullptr;
    FeeReceiptsTab* m_receipts = nullptr;

    bool m_inShow = false;
    bool m_loading = false;
    int m_breakupId = 0;
    QString m_loadedEnrol; // the student whose amounts are shown
    std::optional<FeeDeposit::Due> m_due;
    std::optional<FeeDeposit::Payment::Seen> m_seen; // the installment when its amounts showed
    std::optional<Receipts::Receipt> m_shown;        // the receipt of show mode
    std::optional<Receipts::Key> m_lastStored;       // the receipt saved last, for "&Print"
};
