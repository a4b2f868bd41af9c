#pragma once
#include <QDialog>
#include <QList>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QToolButton;

namespace zorv {

struct EstadoRadeva;

// The mapping dialog of a run. Mode 0 ("TABELA a adaptar"): the old table that feeds a new
// table the old database lacks. Mode 1 ("CAMPOS a adaptar"): a grid of the new table's
// fields, each with its source text (an old field, a constant, or empty), scrolled by a bar
// whose maximum is the last field.
class frmAdapDif : public QDialog {
    Q_OBJECT
public:
    enum Modo { MODO_TABELA = 0, MODO_CAMPOS = 1 };

    explicit frmAdapDif(EstadoRadeva& estado, QWidget* parent = nullptr);
    ~frmAdapDif() override;

    void Iniciaform(int vgOq);
    // Shows the prepared dialog modally (or hands it to the test hook).
    void Exibe();
    // Tests drive the shown dialog through this instead of waiting on it; it must close the
    // dialog. Null restores the modal wait.
    static void DefineExibicao(std::function<void(frmAdapDif&)> exibe);
    static void DefineExibicaoCampos(std::function<void(class frmAdapCps&)> exibe);

    // The grid's actions, as the controls fire them.
    void labCpDestino_Click(int i);
    void botCp_Click();
    void botLimpa_Click();
    void botOk_Click();
    void BotCria_Click();
    void botCancela_Click();
    // The source text of the highlighted field set from the field list.
    void CampoEscolhido(const QString& nome);

    int Linhas() const { return int(labCpDestino.size()); }
    int vgCampoSel() const { return campoSel_; }
    int vgLinhaSel() const { return linhaSel_; }
    EstadoRadeva& Estado() { return estado_; }

    QLabel* labMsg;
    QListWidget* lstTabelas;
    QFrame* picCp;
    QScrollBar* scrCp;
    QLabel* labTitCp[2];
    QList<QLabel*> labCpDestino;
    QList<QLineEdit*> txtCpOrigem;
    QList<QFrame*> linCp;
    QToolButton* botCp;
    QPushButton* botLimpa;
    QPushButton* botCancela;
    QPushButton* BotCria;
    QPushButton* botOk;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void ConstroiGrade();
    void PreencheGrade();
    void Destaca();
    void TiraDestaque();
    void txtCpOrigem_Change(int i);

    EstadoRadeva& estado_;
    int modo_ = MODO_TABELA;
    int campoSel_ = -1;
    int linhaSel_ = -1;
    bool preenchendo_ = false;
};

} // namespace zorv
