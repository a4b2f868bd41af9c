#pragma once
#include <QString>
#include <algorithm>

namespace zorv::quadrel {

// The module's one message: "Erro n (description) na função name de Módulo Quadrel", with the
// error icon and an OK button; `detalhes` (the loader's own words) only in the box's details.
void MostraErro(const char* funcao, long numero, const QString& descricao, const QString& detalhes = {});

// Whether a text holds what the generator reads as a separator: a bar or a NUL (it reads a
// text up to its NUL), and, in a command, a brace.
inline bool TemSeparador(const QString& texto, bool chaves = false) {
    return std::any_of(texto.begin(), texto.end(), [chaves](QChar c) {
        return c == u'|' || c.isNull() || (chaves && (c == u'{' || c == u'}'));
    });
}

// An empty group is the logged user's.
QString GrupoOuDoUsuario(const QString& grupo);

// Texts of the module's messages.
constexpr int kTextoSair = 26560;
constexpr int kTextoIniAusente = 26561;
constexpr int kTextoChaveAusente = 26562;
constexpr int kTextoBancoAusente = 26563;
constexpr int kTextoCampoAusente = 26564;
constexpr int kTextoChaveAberta = 26565;
constexpr int kTextoSemRegistro = 26566;
constexpr int kTextoTipoRelatorio = 26567;
constexpr int kTextoSeparadorNoCampo = 26568;
constexpr int kTextoSeparadorNoRelatorio = 26569;

// Error numbers of failures the module finds itself.
constexpr long kErroArgumento = 5;
constexpr long kErroArquivoAusente = 53;
constexpr long kErroSemRegistro = 3021;
constexpr long kErroBancoAusente = 3024;
constexpr long kErroItemAusente = 3265;
constexpr long kErroSemConexao = 3706;

} // namespace zorv::quadrel
