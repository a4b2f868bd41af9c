#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>

#include "CampoTransferencia.h"
#include "FieldControl.h"
#include "FonteListaBanco.h"
#include "MascaraCampo.h"

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace zorv {

class FormContract;
class GColumn;
class GConnection;
class GDataBase;
class GRecordSet;
class frmBrowse;
class frmGMCale;

// The field controller: one per data-entry field. The form attaches the field's edit control
// and its companions, sets the data type, then the mask and the lookup settings; from then on
// the controller keeps the control's text in the field's format while the user types,
// converts between the shown text and the value, draws the focus marks, runs the field's
// buttons (calculator, calendar, value list, search) and the lookups behind them.
//
// The control's events reach the controller by themselves: it watches its control (focus,
// keys as Windows virtual-key codes and characters, mouse, changes), its spin or scroll bar
// and its buttons. A change of the control runs the form's side of the contract first (skipped
// while the form or the controller is writing, otherwise the form's IniciaAlteracao when the
// control has a DataField), then Change, then the signal Alterado.
class FormataCampos : public QObject, public CampoTransferencia {
    Q_OBJECT
public:
    enum TipoDado {
        Texto = 0,
        Numero = 1,
        Data = 2,
        NumeroRolagem = 3,
        Memo = 4,
        Check = 5,
        Opcao = 6,
        Bruto = 99
    };

    explicit FormataCampos(QObject* parent = nullptr);
    ~FormataCampos() override;


    // Attached controls (each optional; the controller never creates them)
    void SetCtPri(QWidget* controle);
    void SetCtPri(std::unique_ptr<FieldControl> controle);
    FieldControl* CtPri() const { return ctPri_.get(); }
    QWidget* CtPriWidget() const { return ctPri_ ? ctPri_->Widget() : nullptr; }
    void SetCtTit(QWidget* rotulo);
    void SetCtShp(QWidget* forma);
    void SetCtFdo(QWidget* fundo);
    // Creates the field's background label "labFdo<indice>" beside its main control and makes it
    // the field's background.
    void CriaCtFdo(int indice);
    void SetCtScr(QWidget* rolagem);
    void SetCtBot(int indice, QWidget* botao);
    FieldControl* CtBot(int indice) const;

    // Definition.
    int DataType() const { return dataType_; }
    void SetDataType(int tipo) { dataType_ = tipo; }
    QString Mask() const override { return mascara_; }
    void SetMask(const QString& mascara);
    // Type, mask and size of a schema column: TEXTO 0, NUMERICO 1, DATA 2, MEMO 4, LOGICO 5,
    // IMAGEM 99; a text column without mask types up to its size.
    void DefineColuna(const GColumn& coluna);
    const MascaraCampo& Mascara() const { return mask_; }
    QString StuffChar;
    bool Locked() const;
    void SetLocked(bool v);
    bool Editable = true;
    bool SelectOnFocus = true;
    bool FormatLostFocus = true;
    quint32 ColorOnFocus() const { return corComFoco_; }
    void SetColorOnFocus(quint32 cor) { corComFoco_ = cor; }
    quint32 ColorNoFocus() const { return corSemFoco_; }
    void SetColorNoFocus(quint32 cor);
    int FillStyleOnFocus() const { return estiloComFoco_; }
    void SetFillStyleOnFocus(int estilo);
    int FillStyleNoFocus() const { return estiloSemFoco_; }
    void SetFillStyleNoFocus(int estilo) { estiloSemFoco_ = estilo; }
    // When set, the next Value assignment is also kept as OriginalValue, without the form
    // seeing a change, and the flag clears.
    bool SetOriginalValue() const { return setOriginal_; }
    void SetSetOriginalValue(bool v) { setOriginal_ = v; }
    QVariant OriginalValue() const { return originalValue_; }
    // True while the controller itself writes the text.
    bool PriVez() const { return priVez_; }
    QVariant BookMark;
    QString Tag;
    int Alignment() const { return alinhamento_; }
    void SetAlignment(int v);
    bool Visible() const { return visivel_; }
    void SetVisible(bool v);
    bool Enabled() const;
    void SetEnabled(bool v);
    bool InFilter = false;
    bool AllowAnyText = false;
    // A look-up that only offers its rows: the field takes typing as a plain text field does,
    // choosing a row writes the row's shown text, and the value is the text the field shows.
    bool TextoLivre = false;
    QString RowSource;

    // Lookup settings.
    QString Source() const override { return source_; }
    void SetSource(const QString& v);
    // The lookup's database; the application's when none was set.
    GDataBase* BancoDados() const;
    void SetDataBase(GDataBase* banco);
    FonteListaValores* DataBase() const override;
    QString ListFields() const override { return listFields_; }
    void SetListFields(const QString& v);
    QString ShowFields() const override { return showFields_; }
    void SetShowFields(const QString& v);
    QString BoundColumn() const override { return boundColumn_; }
    void SetBoundColumn(const QString& v);
    QString OrderFields() const { return orderFields_; }
    void SetOrderFields(const QString& v);
    // Conditions of the lookup, written as SQL by the form with the program's literal
    // functions (LiteralSQL.h) for every value.
    QString Filter() const override { return filter_; }
    void SetFilter(const QString& v) { filter_ = v; }
    QString Relation() const { return relation_; }
    void SetRelation(const QString& v) { relation_ = v; }
    QString RelationValue() const override { return relationValue_; }
    void SetRelationValue(const QString& v) { relationValue_ = v; }
    // One condition for Filter or RelationValue: the bracketed column, the operator and the
    // value written by the program's literal function for the column type (TipoColuna).
    static QString Condicao(const QString& coluna, const QString& operador, const QVariant& valor,
                            qint32 tipoColuna);
    // A code field: both BoundColumn and ListFields are set.
    bool ComLstExt() const { return !boundColumn_.isEmpty() && !listFields_.isEmpty(); }
    // A field whose typing goes through a list (its rows searched, its value the row's).
    bool DigitaNaLista() const { return !listFields_.isEmpty() && !TextoLivre; }
    // What is said of a code typed into a look-up that names no row of its table, with the main
    // window's menu where the table's rows are registered when one is.
    static QString TextoSemLinha(const QString& tabela, const QString& digitado);
    // A code field showing text that takes no row (typed before its row was registered, or a
    // code typed short): what it shows is not what it holds.
    bool DigitadoSemLinha() const;
    // Such a field takes the row its text names in the table as it stands, rows registered since
    // the list was read included. True when the field holds a row or shows nothing; a list that
    // cannot be read names no row.
    bool TomaLinhaDoTexto();
    // TextoSemLinha for the field's table and text.
    QString AvisoSemLinha() const;
    // TomaLinhaDoTexto; a text that still names no row is said in a box (AvisoSemLinha) and the
    // field takes the keyboard back with its text selected.
    bool ConfereLinha();

    // Search settings.
    QString PesqSQLExpression() const override { return pesqSQL_; }
    void SetPesqSQLExpression(const QString& v) { pesqSQL_ = v; }
    QString PesqFieldCapture() const override { return pesqCaptura_; }
    // "[Tabela].[Coluna]" is kept as "Coluna"; a name without "." as nothing.
    void SetPesqFieldCapture(const QString& v);
    QString PesqBD;
    short PesqModoAbertura = 0;

    // Text and value.
    QString Text() const override;
    void SetText(const QString& texto) override;
    void ValorMudouSemTexto() override;
    QVariant Value() const override;
    void SetValue(const QVariant& valor) override;
    // The value as a check must read it: Value, except that a date field whose text is no date
    // gives Null only when nothing was typed (the mask's literals and blanks alone), and the
    // text as typed otherwise, so the check refuses it instead of storing no date.
    QVariant ValorDaTela() const;
    QString FormatText(const QString& texto) const;
    QString FormatField(const QVariant& valor, const QString& mascara, int tipo,
                        const QString& listFields = {}) const override;
    QVariant FieldValue(const QString& texto, int tipo, const QString& mascara,
                        const QString& listFields = {}) const;

    // The control's members.
    QString SelText() const;
    void SetSelText(const QString& texto);
    int SelStart() const;
    void SetSelStart(int v);
    int SelLength() const;
    void SetSelLength(int v);
    void SetSel(int inicio, int tamanho) override;
    int MaxLength() const;
    void SetMaxLength(int v);
    QString PasswordChar() const;
    void SetPasswordChar(const QString& c);
    quint32 ForeColor() const;
    void SetForeColor(quint32 cor);
    quint32 BackColor() const;
    void SetBackColor(quint32 cor);
    QFont Font() const;
    void SetFont(const QFont& fonte);
    QWidget* hWnd() const;
    int Index() const;
    QString Name() const;
    QString DataField() const;
    QString Caption() const;
    void SetCaption(const QString& texto);
    quint32 CaptionColor() const;
    void SetCaptionColor(quint32 cor);
    QFont CaptionFont() const;
    void SetCaptionFont(const QFont& fonte);
    int Min() const;
    void SetMin(int v);
    int Max() const;
    void SetMax(int v);
    int SmallChange() const;
    void SetSmallChange(int v);
    int LargeChange() const;
    void SetLargeChange(int v);

    // Layout (twips)
    double Left() const;
    void SetLeft(double x);
    double Top() const;
    void SetTop(double y);
    double Width() const;
    void SetWidth(double w);
    double Height() const;
    void SetHeight(double h);
    void Move(double left, double top, double width, double height);
    // The program gives the keyboard (back) to the field: a check putting it where its message
    // points, the field's list or calendar closing. That is no visit of the person's: Entrou does
    // not come.
    void SetFocus() override;
    QWidget* WidgetDoCampo() const override { return CtPriWidget(); }
    void ZOrder(int posicao = 0);

    // A recordset opened on the field's database with its default options.
    std::unique_ptr<GRecordSet> OpenRecordSet(const QString& sql) const;

    // Releases the windows the field opened and its controls.
    void Finalize();

    // Events (the controller's own watchers call them; a form may too)
    void GotFocus();
    void LostFocus() override;
    void KeyDown(short& KeyCode, short Shift);
    void KeyPress(short& KeyAscii);
    bool Change();
    void MouseDown();
    void ScrChange();
    void BotClick(int indice, QWidget* vgBaseCt = nullptr);
    bool HasFocus() const { return hasFocus_; }
    QString SearchBuffer() const { return searchBuffer_; }

    // List operations.
    void AddItem(const QString& item);
    void RemoveItem(int posicao);
    void Clear();
    void Refresh();
    QString List(int linha) const;
    int ListIndex() const;
    void SetListIndex(int linha);
    int ListCount() const;
    // Creates the field's drop-down on first use and sets it to serve this field; forced, it
    // also shows it once and hides it again.
    void CarregaGMCale(bool vgForca = false);
    frmGMCale* vgfrmGMCale() const;
    // The browse window of the field's searches; null until the first search opens it and
    // after the window was closed.
    frmBrowse* vgfrmPesquisa() const;

    // Applies one key or a paste (codes: 3 copy, 22 paste, 24 cut, -1 next field, -2 previous
    // field, -7 delete at the caret) to the text; the key the control should still get, 0
    // when the key was taken.
    short ProcessMaskKey(int codigo);

signals:
    // The control changed and the form's side of the change ran.
    void Alterado();
    // The person brought the keyboard into the field (Tab, a click, a shortcut, the window's
    // first field): where forms fill a field on entry. The keyboard coming back from another
    // window or a message, or given back by SetFocus, is no new entry.
    void Entrou();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ParseMask();
    QString FormatTextCom(const MascaraCampo& mascara, const QString& texto, const QString& stuff,
                          bool semLista) const;
    bool SomenteLeitura() const;
    // The field's buttons follow whether it takes typing: a field that refuses it shows them
    // disabled (they would open nothing), and gets them back when it takes typing again.
    void AcertaBotoes();
    // The control shows the read-only state the field has now (its own flag or the form's
    // editable mark), then its buttons.
    void AcertaTravamento();
    // Entering the field selects its whole text (SelectOnFocus, types other than memo, check,
    // option and raw).
    bool SelecionaAoEntrar() const;
    // The caret and selection of the field's text box (a line edit, or the note box of a memo
    // field or a grid's memo cell) as the keyboard leaves it, and given back as they were when the
    // keyboard comes back without the person's move (a window, a menu or a message coming back),
    // once Qt's own entering of the box has run.
    void GuardaComoDeixado();
    void VoltaComoDeixado(Qt::FocusReason razao);
    bool EhMemo() const { return dataType_ == Memo; }
    void EscreveControle(const QString& texto);
    QString TextoControle() const;
    void LigaControle(QWidget* w, bool liga);
    void ControleMudou();
    bool TeclaDoControle(QKeyEvent* evento);
    // F4: the value-list button, or the list itself when the field has no such button.
    void AbreListaPeloTeclado();
    // The line edit's own ways of changing its text that keys do not reach (Shift+Insert,
    // its menu's cut, paste and delete, a drop, the selection under the middle button) run
    // as the keys Ctrl+X, Ctrl+V and Delete do, through the mask.
    bool EdicaoPropriaDoControle(QLineEdit* edit, QEvent* evento);
    // A key as if typed: KeyDown with the key code, then KeyPress with the character (if any).
    void ComoTecla(short codigo, short shift, short caractere);
    // Ctrl+V with `texto` in place of the clipboard's text when given.
    void Cola(const std::optional<QString>& texto = std::nullopt);
    void PreparaDropDown();
    void BuildListColumns();
    void RefreshBoundList();
    bool LinhaComecaCom(const QString& texto) const;
    // A code look-up whose table holds no row keeps what is typed, with no row taken.
    void GuardaDigitado(const QString& digitado);
    // TomaLinhaDoTexto without the guard: a list that cannot be read throws.
    bool LeLinhaDoTexto();
    // A code look-up left holding typed text and no row looks the text up again (another window
    // may have registered it since) and takes its row; a table still without rows is told once,
    // here, with where its rows are registered. A grid's cell leaves the check to its grid; a
    // keyboard still in the field, or going to another window or to the main window's Cancel,
    // checks nothing.
    void ConfereDigitado();
    // A code field's list is searched by its first shown column; a code typed whole picks its
    // row too. True when some row's code begins with `candidato`: the whole code takes its
    // row, a part of one stays in the field as typed, with no row taken.
    bool ProcuraCodigo(const QString& candidato);
    bool SemValorAtual() const;
    // A value as text, as the old runtime converted it; Null and what cannot be converted give "".
    static QString TextoDe(const QVariant& valor);
    void ShowDropDown(QWidget* janela);
    void ProcessaEventos();
    void MostraCalendario(QWidget* ancora, bool ancoraDada);
    void MostraCalculadora(QWidget* ancora, bool ancoraDada);
    void MostraLista(QWidget* ancora, bool ancoraDada);
    void MostraPesquisa(QWidget* ancora, bool ancoraDada);
    void AplicaForma(quint32 cor, int estilo);
    double Borda() const;
    void EmpilhaFundo();
    void PosicionaHorizontal();
    std::unique_ptr<FieldControl> Adapta(QWidget* w);

    std::unique_ptr<FieldControl> ctPri_;
    // The main control's DataField, read again only when the control or that property changes
    // (the controller watches the control).
    mutable std::optional<QString> campoDados_;
    std::unique_ptr<FieldControl> ctTit_;
    std::unique_ptr<FieldControl> ctShp_;
    std::unique_ptr<FieldControl> ctFdo_;
    std::unique_ptr<FieldControl> ctScr_;
    std::array<std::unique_ptr<FieldControl>, 3> ctBot_;

    // The text of a paste that does not come from the clipboard, while it is applied.
    std::optional<QString> colagem_;
    int dataType_ = Texto;
    QString mascara_;
    MascaraCampo mask_;
    bool locked_ = false;
    // The form marks the control not editable (its WhatsThisHelpID -1); kept as the controller
    // sees the control's property change.
    bool marcadoNaoEditavel_ = false;
    quint32 corComFoco_ = 65280;
    quint32 corSemFoco_ = 255;
    int estiloComFoco_ = 0;
    int estiloSemFoco_ = 0;
    bool setOriginal_ = false;
    QVariant originalValue_;
    bool priVez_ = false;
    // A stored value being loaded (SetValue under SetOriginalValue): a control already showing
    // its text is left as it is.
    bool carregando_ = false;
    int alinhamento_ = 0;
    bool visivel_ = false;

    QString source_;
    GDataBase* banco_ = nullptr;
    mutable std::unique_ptr<FonteListaBanco> fonte_;
    QString listFields_;
    QString showFields_;
    QString boundColumn_;
    QString orderFields_;
    QString filter_;
    QString relation_;
    QString relationValue_;
    QString pesqSQL_;
    QString pesqCaptura_;

    QString vgText_;
    QString searchBuffer_;
    bool hasFocus_ = false;
    bool entradaPeloMouse_ = false;   // the focus came with a click not yet released
    bool preencheuNaEntrada_ = false; // the field was filled while the focus arrived
    bool devolvido_ = false;          // SetFocus gave the keyboard back; its focus is yet to come
    bool voltando_ = false; // the field is coming back: GotFocus selects nothing anew
    struct ComoDeixado {
        int cursor = -1;
        int ancora = -1; // the selection's other end; the caret's own place with none
        QString texto;
        bool pendente = false; // to be given back once Qt's own entering has run
    } deixado_;
    bool botoesTravados_ = false; // the buttons were disabled because the field refuses typing
    bool emRolagem_ = false;
    QPointer<frmGMCale> dropDown_;
    QPointer<frmBrowse> pesquisa_;
};

} // namespace zorv
