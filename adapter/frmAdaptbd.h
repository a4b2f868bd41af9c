#pragma once
#include <QDialog>
#include <functional>

#include "ConfiguracaoBanco.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace zorv {

class GBotao;

// The adapter's database settings dialog: the settings dialog of the main program reduced
// to the kind, name, folder (SQLite) or server and user (PostgreSQL), password and template.
// It edits the settings it is given; the start window writes them.
class frmAdaptbd : public QDialog {
    Q_OBJECT
public:
    enum Modo { MODO_BANCO = 0, MODO_ESTACAO = 1 };

    explicit frmAdaptbd(ConfiguracaoBanco& cfg, QWidget* parent = nullptr);
    ~frmAdaptbd() override;

    // Prepares the dialog and shows it modally: -1 when confirmed, 0 when cancelled or when
    // the mode has no dialog (the station mode: the adapter does not ask for a station name).
    int Iniciaform(int vgParaQue);

    // Tests drive the shown dialog through this instead of waiting on it; the dialog must be
    // closed when it returns. Null restores the modal wait.
    static void DefineExibicao(std::function<void(frmAdaptbd&)> exibe);
    // How botDir asks for a folder (title, starting folder; empty when cancelled).
    static void DefineEscolhaPasta(std::function<QString(const QString&, const QString&)> escolhe);

    void botOk_Click();
    void botDir_Click();
    void cboTipoDb_Click();
    void DispoeControles();

    QLabel* imgInf;
    QLabel* labInfo;
    QLabel* labTipoDb;
    QComboBox* cboTipoDb;
    QLabel* labNomeDb;
    QLineEdit* txtNomeDb;
    QLabel* labServidor;
    QLineEdit* txtServidor;
    QLabel* labDirDb;
    QLineEdit* txtDirDb;
    QToolButton* botDir;
    QLabel* labProvider;
    QComboBox* cboProvider;
    QLabel* labDriver;
    QComboBox* cboDriver;
    QCheckBox* chkTrusted;
    QLabel* labUsuarioDb;
    QLineEdit* txtUsuarioDb;
    QLabel* labSenhaDb;
    QLineEdit* txtSenhaDb;
    QLabel* labStrConn;
    QPlainTextEdit* txtStrConn;
    GBotao* botOk;
    GBotao* botCancela;

    bool Cancelado() const { return cancelado_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    QLabel* Rotulo(const QString& texto);
    void Cancela();

    ConfiguracaoBanco& cfg_;
    int modo_ = MODO_BANCO;
    bool cancelado_ = false;
};

} // namespace zorv
