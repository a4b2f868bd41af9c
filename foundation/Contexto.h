#pragma once
#include <QString>
#include <QStringList>
#include <array>

namespace zorv {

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
    ServicosShell* shell = nullptr; // the main window's services; null until the shell exists
};

// The one context of the process.
Contexto& ctx();

} // namespace zorv
