#pragma once

#include "fees/FeeDeposit.h"
#include "fees/Receipts.h"

#include <QList>
#include <QWidget>
#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class UserControl2;

// The fee counter: takes the fees of a student's installment against a numbered receipt, and
// looks up, cancels and prints stored receipts; the second tab lists a student's receipts.
class FrmFeeDeposit : public QWidget
{
    Q_OBJECT
public:
    explicit FrmFeeDeposit(QWidget* parent = nullptr);

    bool inShow() const { return m_inShow; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct HeadRow {
        int headId = 0;
        QString name;
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
    };

    QWidget* buildMainTab();
    QWidget* buildStudentPart(QWidget* tab);
    QWidget* buildPaymentPart(QWidget* tab);
    QWidget* buildSearchPanel(QWidget* tab);
    QWidget* buildDepositsTab();
    QLayout* buildCommands();
    void wire();

    // Entry mode.
    void loadSession();
    void rebuildHeads(const QList<FeeDeposit::Item>& heads);
    void installmentChosen();
    void studentChosen();
    void enrolTyped();
    void loadAmounts();
    void showStudent();
    void fillDues();
    void proposeReceiptNo();
    void workOutLateFee();
    void showLateFee(bool shown);
    void updateTotal();
    void save();
    void showDueAgain(const QString& field);
    void clearForNext();
    void searchChosen();

    // Show mode and receipts.
    void enterShowMode();
    void lookUpReceipt();
    void showReceipt(const Receipts::Receipt& r);
    void leaveShowMode();
    void done();
    void cancelReceipt();
    void print();
    std::optional<int> chosenYear() const;
    void fillYears();

    // Deposits tab.
    void fillReceipts();

    FeeDeposit::Payment payment() const;
    PayMode::Mode payMode() const;
    void showPayMode();
    void emptyBankAndTransport();

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_session = nullptr;
    QComboBox* m_enrol = nullptr;
    QPushButton* m_search = nullptr;
    QLineEdit* m_receiptNo = nullptr;
    QComboBox* m_year = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_father = nullptr;
    QLineEdit* m_class = nullptr;
    QComboBox* m_payMode = nullptr;
    QWidget* m_chequePart = nullptr; // the cheque's number, bank and date
    QLabel* m_refLabel = nullptr;
    QLineEdit* m_reference = nullptr; // UPI id, card's last four digits, transfer reference
    QLineEdit* m_chequeNo = nullptr;
    QLineEdit* m_bank = nullptr;
    QDateEdit* m_chequeDate = nullptr;
    QLineEdit* m_route = nullptr;
    QLineEdit* m_pickup = nullptr;
    QLineEdit* m_drop = nullptr;
    QDateEdit* m_receiptDate = nullptr;
    QDateEdit* m_dueDate = nullptr;
    QComboBox* m_installment = nullptr;
    QLabel* m_lateLabel = nullptr;
    QLabel* m_lateWhy = nullptr; // what the late fee charges for
    QLineEdit* m_late = nullptr;
    QWidget* m_headArea = nullptr;
    QGridLayout* m_headGrid = nullptr;
    QList<HeadRow> m_heads;
    QLineEdit* m_total = nullptr;
    QLabel* m_inWords = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_show = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_exit = nullptr;
    QGroupBox* m_dueFrame = nullptr;
    QTreeWidget* m_dues = nullptr;
    QFrame* m_searchPanel = nullptr;
    UserControl2* m_finder = nullptr;

    QComboBox* m_enrols = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_period = nullptr;
    QGroupBox* m_periodFrame = nullptr;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QTreeWidget* m_receipts = nullptr;

    bool m_inShow = false;
    bool m_loading = false;
    int m_breakupId = 0;
    QString m_loadedEnrol; // the student whose amounts are shown
    std::optional<FeeDeposit::Due> m_due;
    std::optional<FeeDeposit::Payment::Seen> m_seen; // the installment when its amounts showed
    std::optional<Receipts::Receipt> m_shown;        // the receipt of show mode
    std::optional<Receipts::Key> m_lastStored;       // the receipt saved last, for "&Print"
};
