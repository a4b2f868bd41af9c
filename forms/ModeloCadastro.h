#pragma once
// ModeloCadastro: the record form of the registers and documents, on RecordForm.
//
// How a form is built on it. In its constructor the form:
//   - sets its row of settings: vgFormID_, vgIdentTab_, vgIndDefault_, vgTemProcura_,
//     vgTemFiltro_, vgRepeticao_, vgUltimoTabIndex_ (RecordForm's members), and the
//     skeleton's textoTitulo_ (caption's resource string), abertura_ (AbreNovo, AbreUltimo,
//     AbrePrimeiro), releRegistro_ (code 12 reads the row again), chaveContada_ (the key
//     column code 4 reserves from the counters; empty: none), logotipo_ (side-logo text;
//     empty: no side logo) and eventosTransacao_ (the child grids follow vgTb's transactions
//     while the record is deleted);
//   - places its controls in a panel (DefinePainel0) and the grid view (DefineGrdBrowse);
//   - declares each child grid with its own table and its callback, in index order:
//         DeclaraGrade(grade, "Itens do orçamento",
//                      [this](int i, const QVariantList& Columns, int op, int Row, int Column,
//                             bool& ok, int& errColumn, QString& errorMessage) -> QVariant {...});
//     the callback answers by op (RETORNO_* of GListVRetorno.h: 0 validate, 1 before delete,
//     2 after update, 3 before edit, 6 cell value with errColumn = kVerdadeiro, 8 row dropped,
//     10 default, 21 list filter, 23 before update, 28 the grid's SQL, 30 search SQL) and may
//     throw GErro: the frame turns it into "source|number-description" with ok False (Null
//     for ops 6 and 10);
//   - is loaded by CarregaForm(), called last, once its object name is set (the saved layout is
//     found by that name): by its constructor, or by the factory registered for the menu.
// It overrides DefineCampos (binds a FormataCampos to each field with AdicionaCampo, sets
// labels and tooltips through TextoDoCampo), ColunasDaGrade (a child grid's columns),
// CarregaVariaveis (the record variables), Valida (code 0's checks in order), ChaveDoRegistro
// (the key values SincronizaTabela seeks) and, for its extra Executar codes, ExecutaCodigo
// (handing every other code to ModeloCadastro::ExecutaCodigo). The field hooks CampoTecla,
// CampoEntrou, CampoSaiu and CampoAlterado run before the controller sees the key, as the person
// enters the field (FormataCampos::Entrou: where a field is filled on entry), after the controller
// formatted the field on leaving it, and after a change of the field. A recordset the form
// writes inside a code or a callback is registered with RecordsetProprio, so a failure
// cancels its pending edit.
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "FormataCampos.h"
#include "RecordForm.h"

class QKeyEvent;
class QLabel;

namespace zorv {

class LogoLateral;

// vgPriVez set for the life of the object; the value found comes back on every way out.
class GuardaPriVez {
public:
    explicit GuardaPriVez(FormContract& form) : form_(form), anterior_(form.vgPriVez()) {
        form_.SetVgPriVez(kVerdadeiro);
    }
    ~GuardaPriVez() { form_.SetVgPriVez(anterior_); }
    GuardaPriVez(const GuardaPriVez&) = delete;
    GuardaPriVez& operator=(const GuardaPriVez&) = delete;

private:
    FormContract& form_;
    short anterior_;
};

class ModeloCadastro : public RecordForm {
    Q_OBJECT
public:
    // What the form shows once loaded.
    enum Abertura { AbreNovo, AbreUltimo, AbrePrimeiro };

    explicit ModeloCadastro(QWidget* parent = nullptr);
    ~ModeloCadastro() override;

    // The load; errors reach the error box as "IniciaForm" and the form stays with what was
    // set up.
    void CarregaForm();

    void DefineControles() override;
    void SincronizaTabela() override;
    void LigaDesligaAlterar() override;
    void Reposition(bool ForceRebind = false, bool LockGrids = false) override;
    QString Executar(int codigo, short* vgColumn = nullptr) override;
    QWidget* picLogotipo() const override;
    // Inserting, and every field shows what code 4 left in it.
    bool NovoIntocado() const override;

    // The grid view's switches follow the rights, the edit switch and the view.
    void SetVgTemInclusao(bool v) override;
    void SetVgTemExclusao(bool v) override;
    void SetVgTemAlteracao(bool v) override;
    void SetVgAlterar(short v) override;
    void SetVgEmBrowse(bool v) override;
    void SetVgTb(std::unique_ptr<GRecordSet> tb) override;

    // The rights on the form's table again, with the grid view, the edit switch and the
    // fields' editable marks.
    void AtualizaPermissoes();

    bool ChaveReservada() const { return chaveReservada_; }
    // The key code 4 reserved for the record being inserted.
    const QVariant& ChaveReservadaValor() const { return chaveValor_; }
    // A child grid's current recordset, as its RecordSetChanged gave it.
    GRecordSet* RecordsetDaGrade(int indice) const;
    // The grid's own table, as DeclaraGrade named it.
    QString TabelaDaGrade(int indice) const;

protected:
    virtual void DefineCampos() {}
    virtual void ColunasDaGrade(int indice, GListV& grade) {
        (void)indice;
        (void)grade;
    }
    // origem 1: from the fields' values; otherwise from the current row of vgTb (Null gives
    // an empty text, 0 or the empty date; nothing read without a current row).
    virtual void CarregaVariaveis(int origem) { (void)origem; }
    // The checks of code 0: a message and coluna = the failing field's number, or "".
    virtual QString Valida(short& coluna) {
        (void)coluna;
        return {};
    }
    virtual QVariantList ChaveDoRegistro() const { return {}; }
    // The first bound date field whose text is no date: its message, coluna its number.
    QString CampoIlegal(short& coluna) const;
    // The first bound look-up whose text names no row of its table as it stands: its message,
    // coluna its number; a text that names a row takes it.
    QString ConsultaSemLinha(short& coluna);
    // The form's refresh of dependent displays (code 5, the edit switch).
    virtual void AtualizaExibicao() {}
    // A key in field i before its controller; true takes it.
    virtual bool CampoTecla(int indice, QKeyEvent* tecla) {
        (void)indice;
        (void)tecla;
        return false;
    }
    virtual void CampoEntrou(int indice) { (void)indice; }
    virtual void CampoSaiu(int indice) { (void)indice; }
    virtual void CampoAlterado(int indice) { (void)indice; }
    // The row colours of a child grid.
    virtual void CorDaGrade(int indice, int Row, int Column, CoresCelula& cores) {
        (void)indice, (void)Row, (void)Column, (void)cores;
    }
    // Where code 4 shows the key it reserved: field 0, unless the key is no field of the form.
    virtual void MostraChaveReservada(const QVariant& chave) {
        if (FormataCampos* c = txtCampoTab(0)) c->SetValue(chave);
    }
    // Forms whose grid view asks each column's lock of its field: the form's refresh first.
    virtual void AtualizaControles() {}

    QString ExecutaCodigo(int codigo, short& coluna) override;
    QVariant TrataGrades(int indice, const QVariantList& Columns, int codigo, int Row, int Column, bool& IsValid,
                         int& ColunaSaida, QString& ErrorMessage) override;

    int DeclaraGrade(GListV* grade, const QString& tabela, RetornoLinhaGrade retorno);
    // Label and tooltip of field i from resource strings.
    void TextoDoCampo(int indice, QLabel* rotulo, int textoRotulo, int textoDica);
    void RecordsetProprio(GRecordSet* rs);
    // vgTb has rows and stands on one of them.
    bool TemRegistroAtual() const;
    // A column of vgTb's current row as a record variable: Null gives the empty text.
    QString TextoDaLinha(const QString& coluna) const;
    // vgTb over the form's table, before CarregaForm binds the grid view to it (an empty
    // recordset has no statement to open); nothing without the application's database.
    void UsaTabela(const QString& tabela);
    // A caught error in the message box, with the routine's name and the form as its source.
    void MostraErro(const GErro& e, const QString& funcao);

    // A child grid's counted row key: reserved at the new row's default, given back when the
    // row is dropped, confirmed when it is saved; one flag with the header's key. Asked again
    // while reserved (the row's default worked out anew), it gives the same key.
    QVariant ReservaChaveGrade(const QString& tabela, const QString& coluna, const QVariantList& partes);
    void DevolveChaveGrade(const QString& tabela, const QString& coluna, const QVariantList& partes);
    void ConfirmaChaveGrade(const QString& tabela, const QString& coluna, const QVariantList& partes);

    // grdBrowse's events where the skeleton differs from RecordForm.
    void DeleteData(GListV& grade, ArgsLinha& a) override;
    // A refused save puts the grid view's cursor on the failing field's column.
    void SaveData(GListV& grade, ArgsLinha& a) override;
    void StatusChanged(GListV& grade, int NewStatus) override;
    void GetColumnLocked(GListV& grade, int Row, int Column, const QVariantList& Columns, FormataCampos* FormField,
                         bool& vgLocked) override;

    void closeEvent(QCloseEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

    int textoTitulo_ = 0;
    Abertura abertura_ = AbrePrimeiro;
    bool releRegistro_ = true;
    QString chaveContada_;
    QString logotipo_;
    bool eventosTransacao_ = false;
    // The grid view's GetColumnLocked asks the field (AtualizaControles first).
    bool travaPeloCampo_ = false;
    // Activation clears vgPriVez when it is still set.
    bool ativacaoLimpaPriVez_ = false;

private:
    class EventosGrade;
    class FiltroSaida;
    class FiltroEsc;
    struct GradeDeclarada {
        QString tabela;
        RetornoLinhaGrade retorno;
        QPointer<GRecordSet> recordset;
        std::unique_ptr<GListVListener> eventos;
        std::unique_ptr<GListVRetorno> roteador;
    };

    void ConfiguraGrade(int indice, GListV& grade);
    void AcertaGrdBrowse();
    bool TeclaEsc(QObject* objeto, QKeyEvent* tecla);
    // Cancels the pending edits of the form's own recordsets; the table of the first.
    QString CancelaPendentes();
    void MostraRegistroSemReler();
    // Code 4's steps: the new record's fields and its counted key.
    void NovoRegistro(int codigo, short& coluna);
    QStringList TextosDosCampos() const;
    void EventoTransacao(int passo);
    void ReleCabecalhoAposGrade();
    int NivelTransacao() const;
    void FechaGrades();

    std::unique_ptr<FiltroSaida> saida_;
    std::unique_ptr<FiltroEsc> esc_;
    bool chaveReservada_ = false;
    QVariant chaveValor_;
    // The grid key reserved last: its table, column and key parts, and the value.
    QVariantList chaveGrade_;
    std::vector<GradeDeclarada> declaradas_;
    std::vector<QPointer<GRecordSet>> proprios_;
    QPointer<QLabel> picLogotipo_;
    std::unique_ptr<LogoLateral> logo_;
    bool gradesCongeladas_ = false;
    bool descarregado_ = false;
    bool ativacaoLigada_ = false;
    bool fechando_ = false;
    // A grid wrote the header row and the record has not been shown since.
    bool cabecalhoPendente_ = false;
    // The fields' texts as code 4 left them.
    QStringList textosDoNovo_;
};

} // namespace zorv
