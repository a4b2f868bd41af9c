#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "FormContract.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace zorv {

class FormataCampos;
class GBotao;
class GIndex;
class GTable;
class cTooltips;

// The key search dialog of a record form: the user picks one of the visible indexes of the
// form's table, types values for its key columns (each through a field controller with the
// column's type and mask) and a comparison, and the dialog moves the form's main recordset to
// the first record that satisfies it, through the recordset's key seek (which binds the
// values). Not found: a beep and a message, and the dialog stays; found: the form shows the
// record and the dialog closes.
class frmProcura : public QDialog, public FormContract {
    Q_OBJECT
public:
    // form: the form to search in; the main window's active form when null.
    explicit frmProcura(FormContract* form = nullptr, QWidget* parent = nullptr);
    ~frmProcura() override;

    // Where the not-found message goes; a message box with the program title when unset.
    inline static std::function<void(const QString& texto)> Aviso;

    int vgFormID() const override { return 8; }
    int vgTipo() const override { return 0; }
    int vgSituacao() const override { return 1; }
    int vgCaracteristica() const override { return 0; }

    // The search (OK): seeks with the chosen index, operator and the rows' values.
    void Procura();

    int NumeroLinhas() const { return int(txtCp.size()); }
    FormataCampos* Campo(int linha) const { return campos_.value(linha); }
    QString Operador() const;
    // The index of the chosen entry; null when none.
    const GIndex* IndiceEscolhido() const;

    QListWidget* lstIndices = nullptr;
    QList<QLabel*> labChave;
    QList<QLineEdit*> txtCp;
    // ">", ">=", "=", "<=", "<": each option's caption is the operator sent.
    std::array<QRadioButton*, 5> opcOper{};
    GBotao* botOk = nullptr;
    GBotao* botLimpa = nullptr;
    GBotao* botCancela = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void done(int resultado) override;

private:
    void CriaControles();
    void CarregaIndices();
    void MontaChaves();
    void CriaLinha();
    void RemoveLinhasExtras();
    void AtualizaOk();
    void Limpa();
    QVariant ValorDaLinha(int linha) const;
    void Finaliza();

    FormContract* form_ = nullptr;
    const GTable* tabela_ = nullptr;
    QGridLayout* grade_ = nullptr;
    QList<FormataCampos*> campos_;
    cTooltips* tooltips_ = nullptr;
};

} // namespace zorv
