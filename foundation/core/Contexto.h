#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace zorv {

// What the libraries ask of the main window (ServicosShell.h in the foundation).
class ServicosShell;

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
