#pragma once
#include <QWidget>
#include <functional>

#include "ConfiguracaoBanco.h"
#include "DecisoesRadevacao.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zorv {

// The adapter's start window: it reads the settings (asking for them when incomplete), lets
// the user confirm the database folder and runs the adaptation, whose questions it answers
// through its dialogs and message boxes.
class frmRadeva : public QWidget, public DecisoesRadevacao {
    Q_OBJECT
public:
    explicit frmRadeva(QWidget* parent = nullptr);
    ~frmRadeva() override;

    // The start-up steps; false when the program must end (no station name, settings refused).
    bool Carrega();

    void botOk_Click();
    void botCancela_Click();
    void botDir_Click();

    // How botDir asks for a folder (title, starting folder; empty when cancelled).
    static void DefineEscolhaPasta(std::function<QString(const QString&, const QString&)> escolhe);

    const ConfiguracaoBanco& Configuracao() const { return cfg_; }
    bool Terminou() const { return terminou_; }

    // DecisoesRadevacao: the dialogs and message boxes, with the window out of the topmost
    // band while they are up.
    void EscolheTabela(EstadoRadeva& estado, const QString& mensagem, const QStringList& tabelas) override;
    void RelacionaCampos(EstadoRadeva& estado, const QString& mensagem) override;
    int Mensagem(const QString& texto, int estilo, const QString& titulo) override;
    void Cede() override;
    void Progresso(int porcento) override;
    void MostraLog(const QString& caminho) override;
    void Ocupado(bool sim) override;

    QLabel* labTitulo;
    QGroupBox* fraDEF;
    QLabel* labDEF;
    QLineEdit* txtDir;
    QToolButton* botDir;
    QPushButton* botOk;
    QPushButton* botCancela;
    QLabel* labGauge;
    QCheckBox* chkSempreVisivel;

signals:
    // The run ended (or Cancela left before any run): the program ends.
    void Fim();

protected:
    void changeEvent(QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void RestauraTopo();
    // A database file outside the home folder (a copied home whose settings still name the
    // original's) is adapted only when the user says so.
    bool ConfirmaBancoFora(const QString& pasta);

    ConfiguracaoBanco cfg_;
    QString titulo_;
    bool cedendo_ = false;
    bool terminou_ = false;
};

} // namespace zorv
