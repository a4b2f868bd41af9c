#pragma once
#include <QWidget>
#include <array>
#include <memory>

#include "ReportWindow.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace zorv {

class clsEnviaEMail;

// Sends a report window's e-mail export, through the user's mail program or straight to an
// SMTP server. A dialog window named "frmEnviaEMail", in front of the window that holds the
// report until it closes; it deletes itself when closed and shows the report window again.
class frmEnviaEMail : public QWidget {
    Q_OBJECT
public:
    explicit frmEnviaEMail(ReportWindow* frmRel, QWidget* pai = nullptr);
    ~frmEnviaEMail() override;

    // Opens the dialog for the report window (the window hides itself first).
    static frmEnviaEMail* Abre(ReportWindow* frmRel);
    // Makes the report windows and the grid print open this dialog for the e-mail destination.
    static void Registra();

    // The "Mensagem" value as stored: line breaks as \n, a backslash as \\; and back.
    static QString EscapaMensagem(const QString& texto);
    static QString DesescapaMensagem(const QString& valor);

    std::array<QRadioButton*, 2> optFormato{};
    QLineEdit* txtSmtp = nullptr;
    QLabel* labSmtp = nullptr;
    std::array<QLineEdit*, 4> txtFrom{};
    std::array<QLabel*, 4> labFrom{};
    QCheckBox* chkAut = nullptr;
    std::array<QLineEdit*, 2> txtTo{};
    std::array<QLabel*, 3> labTo{};
    QComboBox* cboTipoDest = nullptr;
    QTreeWidget* lstDest = nullptr;
    QPushButton* botInclui = nullptr;
    QPushButton* botExclui = nullptr;
    QPushButton* botSalva = nullptr;
    QPushButton* botCancela = nullptr;
    QLineEdit* txtAssunto = nullptr;
    QPlainTextEdit* txtMensagem = nullptr;
    QPushButton* botEnviaEMail = nullptr;
    QGroupBox* fraFormato = nullptr;
    QGroupBox* fraRem = nullptr;
    QGroupBox* fraDest = nullptr;
    QGroupBox* fraEMail = nullptr;
    QGroupBox* fraProgresso = nullptr;
    QLabel* labEnvia = nullptr;
    QListWidget* lstProgresso = nullptr;
    QProgressBar* pbgEnvia = nullptr;
    QLabel* labEnviaProg = nullptr;
    QPushButton* botConcluido = nullptr;
    QPushButton* botAborta = nullptr;

    // 1 viewing, 2 new recipient, 3 editing a recipient.
    int vgSituacao = 1;
    // Set while the dialog fills the recipient fields itself.
    bool vgPriVez = false;
    std::unique_ptr<clsEnviaEMail> poSendMail;

    // True while an SMTP sending runs (closing is refused meanwhile).
    bool Enviando() const;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void CriaControles();
    void LeConfiguracao();
    void GravaConfiguracao();
    void AjustaControles();
    void MostraSelecionado();
    void IniciaEdicao();
    void botInclui_Click();
    void botSalva_Click();
    void botCancela_Click();
    void botExclui_Click();
    void chkAut_Click();
    void botEnviaEMail_Click();
    void EnviaEMailRelatorio();
    void EnviaPorMapi(const QStringList& arquivos);
    void EnviaPorSmtp(const QStringList& arquivos);
    void TerminaEnvio();
    void botAborta_Click();
    int TipoLinha(int linha) const;

    ReportWindow* frmRel_;
    ArquivosEmail arquivos_;
    bool enviou_ = false;
};

} // namespace zorv
