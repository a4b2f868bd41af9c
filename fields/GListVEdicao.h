#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace zorv {

class FormataCampos;
class GErro;
struct ArgsLinha;
class GListV;

// The grid's editing cycle: the in-place editor on a cell, the row buffer that the user's
// typing turns into a row edit, the check with the form, the row written to the recordset in
// a transaction (or handed to the form), the edit dropped, and the picked rows deleted.
class GListVEdicao : public QObject {
    Q_OBJECT
public:
    explicit GListVEdicao(GListV& grade);
    ~GListVEdicao() override;

    // The field controller behind the in-place editor (also the formatter of cell texts).
    FormataCampos& Editor() const { return *editor_; }
    QWidget* EditorCelula() const;
    QToolButton* BotaoEditor(int indice) const;

    // Whether a cell may be typed into for the current row; also stored as LockedNow.
    void ComputeCellLock(int linha, int coluna, bool& habilitada, bool& travada);
    bool SetupCellEditor(QWidget* suporte);
    bool EditorPegaSeta(int vk, int shift);
    // Opens the cell's list as its button does; false when the cell shows none.
    bool AbreLista();
    void LoadRowValues(int linha);
    void NotifyStatus();
    // True: the current cell may not be left.
    bool ValidateCell();
    // True: the edit stays (the form or the database refused the row).
    bool EndRowEdit(bool salva, bool fecha);
    void CancelEdit();
    void SetColumnValue(int coluna, const QVariant& valor);
    void ToggleCheckCell();
    void DeleteSelectedRecords(bool todas, bool mudaStatus);
    void BotClick(int indice);
    // The editor's button: 0 action, 1 search, 2 list.
    void PressionaBotao(int indice);
    void Finalize();

    // A refusal of the form, or a failure: the cursor goes to its column and the message to
    // the error box.
    void ReportaRecusa(int coluna, const QString& mensagem);
    void MostraFalha(const GErro& erro, int numero);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct Gravacao {
        bool salva = false;
        int coluna = -1;
        QString mensagem;
        bool rele = false;
    };
    Gravacao SaveRecord();
    // The cells' own checks, before the form's: a code that names no row or a text that is no
    // date reaches the form as no value, which it would refuse as empty.
    void ConfereCelulas(ArgsLinha& a, int coluna) const;
    // A date cell holding a text that is no date (31/02) would be written as no date: the
    // first such cell of the row (coluna -1) or the given column refuses the row.
    void CelulaIlegal(ArgsLinha& a, int coluna) const;
    // A look-up cell left with a typed code that names no row of its table (the editor keeps
    // the digits as typed): the row (coluna -1) or the column is refused, naming table and code.
    void CodigoSemLinha(ArgsLinha& a, int coluna) const;
    void EditorMudou();
    void ComecaLinha();
    void CommitEditor();
    void CriaEditores(QWidget* suporte);
    void PosicionaEditor();
    void EscreveEditor(const QVariant& valor, const QString& texto);
    void SeguemCampoForm(int coluna, const QVariant& valor, const QString& texto);

    GListV& g_;
    std::unique_ptr<FormataCampos> editor_;
    QPointer<QWidget> suporte_;
    QPointer<QLineEdit> txtEdit_;
    QPointer<QPlainTextEdit> txtEditMult_;
    std::array<QPointer<QToolButton>, 3> botoes_;
    std::array<bool, 3> botaoVisivel_{false, false, false};
    bool celulaHabilitada_ = true;
    bool celulaTravada_ = false;
};

} // namespace zorv
