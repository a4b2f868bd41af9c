#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>
#include <functional>

#include "FormContract.h"
#include "GRecordSet.h"

class QComboBox;
class QGroupBox;
class QItemSelection;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace zorv {

class FormataCampos;
class GBotao;
class GColumn;
class GDataBase;
class cTooltips;

// The filter and sort dialog of a record form, a browse window or a report window. The user
// builds a filter (an SQL condition over the window's columns) one condition at a time and an
// order by clicking columns, sees both written with the columns' titles, and keeps named
// filters and orders of that window in ZORV.INI. The dialog never touches the calling
// window itself: it works on the four exchange texts, which the caller fills before and
// reads after; for record forms it also sets vgFiltroEmUso and vgIndEmUso and adds or
// removes entries of the main window's order selector.
//
// Every value goes into the filter through the program's literal functions, so typed text
// stays a value. A saved filter or order read back from ZORV.INI is used only when it parses
// as conditions over the window's own columns (frmFiltraCondicoes); otherwise it is dropped
// with a message.
class frmFiltra : public QDialog, public FormContract {
    Q_OBJECT
public:
    explicit frmFiltra(QWidget* parent = nullptr);
    ~frmFiltra() override;

    // The exchange texts: the filter over column names, the same with column titles and the
    // words for AND and OR, the order ("a, b DESC"), the same with titles.
    inline static QString FiltroTroca;
    inline static QString FiltroTrocaComTit;
    inline static QString OrdemTroca;
    inline static QString OrdemTrocaComTit;

    // Where the dialog's messages go (a saved text dropped); a message box with the program
    // title when unset. Tests put their own in place.
    inline static std::function<void(const QString& texto)> Aviso;
    // Tells the user that a saved text was dropped, through Aviso when set.
    static void AvisaDescarte(const QString& texto);

    int vgFormID() const override { return 15; }
    int vgTipo() const override { return 0; }
    int vgSituacao() const override { return 1; }
    int vgCaracteristica() const override { return 0; }

    // Prepares the dialog for the calling window; the recordset gives the columns offered.
    void IniciaTabDoFiltro(FormContract* form, GRecordSet* rs);

    // Fills a list with the names of the window's saved filters (qual 0) or orders (qual 1),
    // clearing it first when asked; a null list is the main window's order selector. For
    // orders, "|*" and each order's text go after ctx().g_lista_ordens (an order that does not
    // parse over the window's columns goes there empty, after a message; for the main window's
    // selector the message comes once for each window while it is open). rs gives the
    // columns; without it the form's vgTb.
    static void EncheLista(QComboBox* lista, FormContract* form, int qual, bool limpa,
                           GRecordSet* rs = nullptr);

    // The window's section of ZORV.INI: the workstation prefix, the form's name, " - " and its
    // caption up to the first character of code 160.
    static QString SecaoIni(const FormContract* form);

    // The OK action.
    void AplicaFiltro();

    // The calling protocol in one call: the form's four members go into the exchange texts, the
    // dialog runs modally (on the order tab when aba is 1) and they come back; a report
    // window's are trimmed. Answers whether the filter or the order changed.
    static bool Filtra(FormContract* form, GRecordSet* rs, int aba = 0);

    // The dialog open now, if any.
    static frmFiltra* Instancia();

    FormataCampos* Campo() const { return campo_; }
    GRecordSet* RecordSet() const { return rs_; }
    QString FiltroConstruido() const { return filtro_; }
    QString OrdemConstruida() const { return ordem_; }

    QTabWidget* tabFiltro = nullptr;
    QComboBox* CboFiltros = nullptr;
    QComboBox* cboCampos = nullptr;
    QComboBox* cboOperador = nullptr;
    QLineEdit* txtCp0 = nullptr;
    std::array<QRadioButton*, 2> opcAndOr{};
    QPushButton* botConcatena = nullptr;
    QComboBox* CboOrdem = nullptr;
    QListWidget* lstCampoOrdem = nullptr;
    std::array<QRadioButton*, 2> opcOrdem{};
    QPlainTextEdit* txtCriterio = nullptr;
    GBotao* botOk = nullptr;
    GBotao* botCancela = nullptr;
    GBotao* botLimpa = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void changeEvent(QEvent* evento) override;
    void done(int resultado) override;

private:
    void CriaControles();
    void AplicaTextos();
    void Finaliza();
    const GColumn* ColunaEscolhida() const;
    QString NomeNaJanela(const QString& nome) const;
    void EscolheCampo();
    void PreparaValor();
    bool Concatena();
    void CliqueOrdem(const QItemSelection& marcados, const QItemSelection& desmarcados);
    void EscolheFiltro(int indice);
    void EscolheOrdem(int indice);
    void Limpa();
    void Cancela();
    void MostraCriterio(const QString& filtroTit, const QString& ordemTit);
    void MostraCriterio();
    void AtualizaEstado();
    bool ItemNaOrdem(const QString& ordem, const GColumn& coluna) const;
    int NumeroIndicesDaTabela() const;

    FormContract* form_ = nullptr;
    QPointer<GRecordSet> rs_;
    FormataCampos* campo_ = nullptr;
    cTooltips* tooltips_ = nullptr;
    QString filtro_;
    QString filtroTit_;
    QString ordem_;
    QString ordemTit_;
    bool carregando_ = false;
    bool primeiraAtivacao_ = true;
};

} // namespace zorv
