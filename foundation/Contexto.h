#pragma once
#include <QString>
#include <QStringList>
#include <array>

class QWidget;

namespace zorv {

// What the libraries ask of the main window. The shell implements it and sets ctx().shell;
// until then (and in tests of the libraries) each member answers as when no form is open.
class ServicosShell {
public:
    virtual ~ServicosShell() = default;
    // Name and caption of the active child form; empty when none is open.
    virtual QString NomeFormAtivo() const { return {}; }
    virtual QString TituloFormAtivo() const { return {}; }
    // The main window: owner of the program's dialogs and message boxes.
    virtual QWidget* JanelaPrincipal() const { return nullptr; }
    // Sets the form's situation and enables the toolbar and menu entries to match.
    virtual void AtualizaBotoes(QWidget* form, int situacao) {
        (void)form;
        (void)situacao;
    }

    // The main window's order selector (g_seletor_ordem): entry 0 means no index order, then
    // the active table's visible indexes, then saved orders; an entry beginning ">> " is an
    // order the filter dialog added. Without a main window it is an empty list.
    virtual QString SeletorOrdemText() const { return {}; }
    virtual int SeletorOrdemListIndex() const { return -1; }
    virtual int SeletorOrdemListCount() const { return 0; }
    virtual QString SeletorOrdemList(int indice) const {
        (void)indice;
        return {};
    }
    virtual void SeletorOrdemAddItem(const QString& texto) { (void)texto; }
    virtual void SeletorOrdemRemoveItem(int indice) { (void)indice; }
    // Puts the order selector back on its first entry (a grid view was sorted by a column).
    virtual void SeletorOrdemPrimeiro() {}

    // Steps of the record-form framework on a form: AtualizaForm (toolbar and position bar
    // follow the form when it is the active one), AjustaForm (restores its saved window state),
    // FinalizaForm (saves it), RemontaForm (every other open form refreshes after a change).
    virtual void AtualizaForm(QWidget* form) { (void)form; }
    virtual void AjustaForm(QWidget* form) { (void)form; }
    virtual void FinalizaForm(QWidget* form) { (void)form; }
    virtual void RemontaForm(QWidget* form) { (void)form; }
    // The main window's Save and Cancel buttons: a grid does not count a click on them as
    // leaving it.
    virtual QList<QWidget*> BotoesSalvaCancela() const { return {}; }
    // The control with the focus on the main window itself; null when none has it.
    virtual QWidget* ControleAtivo() const { return nullptr; }
    // The program-wide busy flag: set while a save waits on a lock; the command dispatcher
    // and the forms' own buttons do nothing while it is set.
    virtual bool Ocupado() const { return false; }
    virtual void DefineOcupado(bool ocupado) { (void)ocupado; }
};

// The program-wide values that start-up sets and every library reads.
struct Contexto {
    QString g_dir_app;        // home folder, with a trailing "/"
    QString g_ini;            // g_dir_app + "ZORV.INI"
    QString ArquivoEstrutura; // full path of ZORV.XML
    QString ArquivoRecursos;  // full path of ZORV.RES
    QString g_sep_decimal = QStringLiteral(",");
    QString g_sep_list = QStringLiteral(".");
    QString g_sep_campos = QString(3, QChar(0xA0));
    QString g_titulo;
    QString g_chave_senha;
    QString g_notifica_nome;
    QString g_notifica_endereco;
    std::array<QString, 12> g_palavras_sql;
    QString g_estacao; // workstation name + " - "
    bool g_ajuda_ativa = true;
    QString UsuarioLogado;
    QString g_query_atual;
    QString g_lista_ordens; // "|"-separated order texts behind the order selector's entries
    ServicosShell* shell = nullptr; // the main window's services; null until the shell exists
};

// The one context of the process.
Contexto& ctx();

// Fills the values the libraries rely on, as start-up does before it opens the resource
// file: the home folder ("--dir", ZORV_HOME or the XDG data folder) and ZORV.INI in it;
// ZORV.RES and ZORV.XML from the home folder, else from the install's share folder (their
// home-folder path when neither has them, so messages name where they belong); the decimal
// separator of the regional settings, unless ZORV.INI section "Geral" key "Separador
// decimal" holds one character; the other separators; the workstation prefix (computer
// name and " - "); the tooltip switch from the workstation's "Geral" section ("Ajuda
// ativa", on unless 0); the twelve SQL clause keywords.
void IniciaContexto(const QStringList& argumentos);

// Reads the resource texts the libraries use into the context: the program title (1040),
// the credential key (1026) and the error-report recipient (1030, 1031). The resource file
// must be open.
void CarregaTextosContexto();

} // namespace zorv
