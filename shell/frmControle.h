#pragma once
#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace zorv {

class GBotao;

// The small modal dialog of start-up and login: the workstation's database settings
// (mode 0), the workstation name (1), the login (2, and 3 for a repeated login) and the
// stored-queries folder (4). It keeps what it was given in the session; start-up writes it.
class frmControle : public QDialog {
    Q_OBJECT
public:
    enum Modo { MODO_BANCO = 0, MODO_ESTACAO = 1, MODO_LOGIN = 2, MODO_RELOGIN = 3, MODO_CONSULTAS = 4 };
    static constexpr int vgFormID = 14;

    explicit frmControle(QWidget* parent = nullptr);
    ~frmControle() override;

    // Loads the dialog, runs it in the mode and unloads it; true when it was accepted.
    static bool Executa(int vgParaQue);
    // The name typed in the last accepted station mode.
    static QString UltimaEstacao();

    // Prepares the dialog for the mode and shows it modally (unless the automatic login of
    // mode 2 succeeded); true when accepted.
    bool IniciaForm(int vgParaQue);
    void botOk_Click();

    // Tests drive the shown dialog through this instead of waiting on it; the dialog must be
    // closed (OK, Cancel, Esc) when it returns. Null restores the modal wait.
    static void DefineExibicao(std::function<void(frmControle&)> exibe);
    // How botDir asks for a folder (title, starting folder; empty when cancelled).
    static void DefineEscolhaPasta(std::function<QString(const QString&, const QString&)> escolhe);

    int Modo() const { return modo_; }
    int TentativasFalhas() const { return falhas_; }

    QLabel* imgInf;
    QLabel* labInfo;
    QComboBox* cboTipoDb;
    QLineEdit* txtNomeDb;
    QLineEdit* txtDirDb;
    QToolButton* botDir;
    QComboBox* cboProvider;
    QLineEdit* txtSenhaDb;
    QPlainTextEdit* txtStrConn;
    QLineEdit* txtServidor;
    QComboBox* cboDriver;
    QCheckBox* chkTrusted;
    QLineEdit* txtUsuarioDb;
    QLineEdit* txtDialeto;
    QLineEdit* txtEstacao;
    QLineEdit* txtDirConsultas;
    QLineEdit* txtUsuario;
    QLineEdit* txtSenha;
    GBotao* botOk;
    GBotao* botCancela;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QLabel* Rotulo(const QString& texto, QWidget* campo);
    QLabel* RotuloDe(QWidget* campo) const;
    void DispoeControles();
    void cboTipoDb_Click();
    void botDir_Click();
    void botCancela_Click();
    bool Confirma();
    void FalhaVerificacao();
    void Entra();
    int TipoEscolhido() const;

    int modo_ = 0;
    int falhas_ = 0;
    bool automatico_ = false;
    bool cancelou_ = false;
    QString senhaGuardada_; // the database password kept while its field stays empty
    QList<QPair<QWidget*, QLabel*>> rotulos_;
};

} // namespace zorv
