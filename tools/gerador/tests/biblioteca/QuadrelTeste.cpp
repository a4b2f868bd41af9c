// A stand-in for the report-generator library: each call is appended, with its arguments, as
// one line to the file ZORV_QUADREL_REGISTRO names (fields separated by tabs, texts as the
// program passed them); the routine ZORV_QUADREL_FALHA names answers error 1234. Every routine
// the program declares is here, with the type the program calls it through.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "QuadrelAbi.h"

namespace {

// The text up to its first NUL, or the whole buffer when no NUL falls within `tamanho` bytes:
// "AB\0C" with size 4 gives "AB", and "ABCD" with size 4 gives "ABCD". The log never reads past
// the size the program declared.
std::string Texto(const char* buffer, int32_t tamanho) {
    return std::string(buffer, strnlen(buffer, size_t(tamanho)));
}

// Logs one call and picks its answer. The line is the routine's name followed by the already
// tab-prefixed arguments, and the answer is 0 unless ZORV_QUADREL_FALHA names this routine.
int32_t Registra(const char* rotina, const std::string& argumentos, char* descricao,
                 int32_t tamanhoDescricao) {
    // Without ZORV_QUADREL_REGISTRO, or when the file cannot be opened, the call goes unlogged but
    // is still answered.
    if (const char* arquivo = std::getenv("ZORV_QUADREL_REGISTRO")) {
        // Opened to append in binary and closed on every call, so each line reaches the file
        // before the routine returns, with bytes as the program passed them; a test may read or
        // remove the log between calls.
        if (FILE* f = std::fopen(arquivo, "ab")) {
            std::fprintf(f, "%s%s\n", rotina, argumentos.c_str());
            std::fclose(f);
        }
    }
    // The match is exact and case-sensitive: "P_AbreGerador" fails that routine alone, and
    // "p_abregerador" fails none.
    const char* falha = std::getenv("ZORV_QUADREL_FALHA");
    if (!falha || std::strcmp(falha, rotina) != 0) return 0;
    // The description is cut to tamanhoDescricao minus one bytes and NUL-terminated within the
    // buffer, as the program reads any error answer.
    std::snprintf(descricao, size_t(tamanhoDescricao), "%s", "falha de teste");
    return 1234;
}

// One text field: a tab, then the buffer's text, so fields join by plain concatenation; for
// example, T on "OFICINA" followed by N(3) gives "\tOFICINA\t3".
std::string T(const char* buffer, int32_t tamanho) {
    return "\t" + Texto(buffer, tamanho);
}
// One number field in decimal. Taking long lets both the 16-bit and the 32-bit arguments pass
// unchanged, a negative one with its minus sign.
std::string N(long numero) {
    return "\t" + std::to_string(numero);
}

} // namespace

extern "C" {

// Exported with default visibility so the dynamic loader finds it by name; only the folder text is
// logged, not its size.
__attribute__((visibility("default"))) int32_t
P_SetaDiretorioCorrente(char* pasta, int32_t tamanhoPasta, char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_SetaDiretorioCorrente", T(pasta, tamanhoPasta), descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t
P_ConfiguraBaseDados(char* texto1, int32_t tamanho1, int16_t numero, char* produto, int32_t tamanhoProduto,
                     char* texto2, int32_t tamanho2, char* descricao, int32_t tamanhoDescricao) {
    // Fields follow the parameter order, with the number between the first text and the product;
    // no size is logged.
    return Registra("P_ConfiguraBaseDados",
                    T(texto1, tamanho1) + N(numero) + T(produto, tamanhoProduto) + T(texto2, tamanho2),
                    descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_CadastraModulos(char* modulos, int32_t tamanhoModulos,
                                                                 int16_t numero, char* texto,
                                                                 int32_t tamanhoTexto, char* descricao,
                                                                 int32_t tamanhoDescricao) {
    // The 16-bit number sits between the two texts, as in the parameters.
    return Registra("P_CadastraModulos", T(modulos, tamanhoModulos) + N(numero) + T(texto, tamanhoTexto),
                    descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_AbreGerador(char* grupo, int32_t tamanhoGrupo, char* texto1,
                                                             int32_t tamanho1, char* texto2, int32_t tamanho2,
                                                             int32_t numero, char* descricao,
                                                             int32_t tamanhoDescricao) {
    // The 32-bit number is logged last, after the three texts.
    return Registra("P_AbreGerador",
                    T(grupo, tamanhoGrupo) + T(texto1, tamanho1) + T(texto2, tamanho2) + N(numero), descricao,
                    tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_ConfiguraModulos(char* grupo, int32_t tamanhoGrupo,
                                                                  char* texto1, int32_t tamanho1,
                                                                  char* texto2, int32_t tamanho2,
                                                                  char* descricao, int32_t tamanhoDescricao) {
    // An empty text still yields its field, so "\t\t" marks an empty group and the field count
    // stays fixed.
    return Registra("P_ConfiguraModulos", T(grupo, tamanhoGrupo) + T(texto1, tamanho1) + T(texto2, tamanho2),
                    descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_ImportaRelatorios(char* grupo, int32_t tamanhoGrupo,
                                                                   char* texto, int32_t tamanhoTexto,
                                                                   char* descricao,
                                                                   int32_t tamanhoDescricao) {
    // Group then text: the same two-field line as P_AcessoRelatorios, told apart only by the
    // routine's name.
    return Registra("P_ImportaRelatorios", T(grupo, tamanhoGrupo) + T(texto, tamanhoTexto), descricao,
                    tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_AcessoRelatorios(char* grupo, int32_t tamanhoGrupo,
                                                                  char* texto, int32_t tamanhoTexto,
                                                                  char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_AcessoRelatorios", T(grupo, tamanhoGrupo) + T(texto, tamanhoTexto), descricao,
                    tamanhoDescricao);
}

// Answers in the second text: "*" and the first text backwards, cut to the buffer.
__attribute__((visibility("default"))) int32_t P_EnCryptaString(char* texto1, int32_t tamanho1, char* texto2,
                                                                int32_t tamanho2, char* descricao,
                                                                int32_t tamanhoDescricao) {
    // Logs before answering, so the line shows the second text as the program passed it, not the
    // answer written into it.
    const int32_t r =
        Registra("P_EnCryptaString", T(texto1, tamanho1) + T(texto2, tamanho2), descricao, tamanhoDescricao);
    // On a failure set by ZORV_QUADREL_FALHA, the second text is left as it was.
    if (r == 0) {
        const std::string dado = Texto(texto1, tamanho1);
        // An asterisk and then the first text reversed byte by byte, cut to tamanho2 minus one
        // bytes: "abc" gives "*cba" in a buffer of 8 and "*cb" in a buffer of 4.
        std::snprintf(texto2, size_t(tamanho2), "*%s", std::string(dado.rbegin(), dado.rend()).c_str());
    }
    return r;
}

__attribute__((visibility("default"))) int32_t
P_ExecutaModulos(char* comando, int32_t tamanhoComando, char* grupo, int32_t tamanhoGrupo, char* filtro,
                 int32_t tamanhoFiltro, char* texto1, int32_t tamanho1, char* texto2, int32_t tamanho2,
                 char* descricao, int32_t tamanhoDescricao) {
    // Five text fields: command, group, filter, then the two texts. The filter's own bars stay
    // inside its field, since only tabs separate fields.
    return Registra("P_ExecutaModulos",
                    T(comando, tamanhoComando) + T(grupo, tamanhoGrupo) + T(filtro, tamanhoFiltro) +
                        T(texto1, tamanho1) + T(texto2, tamanho2),
                    descricao, tamanhoDescricao);
}

// Declared by the program but never called.
__attribute__((visibility("default"))) int32_t
P_AbreRelatorioArquivado(char* arquivo, int32_t tamanhoArquivo, char* descricao, int32_t tamanhoDescricao) {
    // Exists so that every declared routine has its declared type, and is logged like the rest if
    // it is ever called.
    return Registra("P_AbreRelatorioArquivado", T(arquivo, tamanhoArquivo), descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_DefineIDRelatorio(int32_t id, char* descricao,
                                                                   int32_t tamanhoDescricao) {
    // The only routine with no text argument; its number is logged as it is.
    return Registra("P_DefineIDRelatorio", N(id), descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_ExecutaConsulta(char* consulta, int32_t tamanhoConsulta,
                                                                 char* grupo, int32_t tamanhoGrupo,
                                                                 char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_ExecutaConsulta", T(consulta, tamanhoConsulta) + T(grupo, tamanhoGrupo), descricao,
                    tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_ExecutaEmail(char* comando, int32_t tamanhoComando,
                                                              char* grupo, int32_t tamanhoGrupo, char* filtro,
                                                              int32_t tamanhoFiltro, char* descricao,
                                                              int32_t tamanhoDescricao) {
    // Command, group and filter: the layout of P_ExecutaModulos without the two texts.
    return Registra("P_ExecutaEmail",
                    T(comando, tamanhoComando) + T(grupo, tamanhoGrupo) + T(filtro, tamanhoFiltro), descricao,
                    tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_MontaMenu(char* grupo, int32_t tamanhoGrupo,
                                                           char* permitidos, int32_t tamanhoPermitidos,
                                                           int16_t numero, char* descricao,
                                                           int32_t tamanhoDescricao) {
    // Group, the list of allowed ids, then the 16-bit number.
    return Registra("P_MontaMenu", T(grupo, tamanhoGrupo) + T(permitidos, tamanhoPermitidos) + N(numero),
                    descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_AbreAgenda(char* grupo, int32_t tamanhoGrupo,
                                                            char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_AbreAgenda", T(grupo, tamanhoGrupo), descricao, tamanhoDescricao);
}

// Only the group is logged; the two agenda routines differ by name alone.
__attribute__((visibility("default"))) int32_t
P_AbreAgenda_AutoOpen(char* grupo, int32_t tamanhoGrupo, char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_AbreAgenda_AutoOpen", T(grupo, tamanhoGrupo), descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t
P_UtilizaBancoAlternativo(char* conexao, int32_t tamanhoConexao, char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_UtilizaBancoAlternativo", T(conexao, tamanhoConexao), descricao, tamanhoDescricao);
}

} // extern "C"

// Each routine has the type the program calls it through.
#define ZORV_MESMO_TIPO(rotina) static_assert(std::is_same_v<decltype(&P_##rotina), Quadrel##rotina>, #rotina)
// A signature that drifts from its typedef in QuadrelAbi.h stops the build, and the assert's
// message names the routine.
ZORV_MESMO_TIPO(SetaDiretorioCorrente);
ZORV_MESMO_TIPO(ConfiguraBaseDados);
ZORV_MESMO_TIPO(CadastraModulos);
ZORV_MESMO_TIPO(AbreGerador);
ZORV_MESMO_TIPO(ConfiguraModulos);
ZORV_MESMO_TIPO(ExecutaModulos);
ZORV_MESMO_TIPO(EnCryptaString);
ZORV_MESMO_TIPO(AcessoRelatorios);
ZORV_MESMO_TIPO(ImportaRelatorios);
ZORV_MESMO_TIPO(AbreRelatorioArquivado);
ZORV_MESMO_TIPO(DefineIDRelatorio);
ZORV_MESMO_TIPO(ExecutaConsulta);
ZORV_MESMO_TIPO(ExecutaEmail);
ZORV_MESMO_TIPO(MontaMenu);
ZORV_MESMO_TIPO(AbreAgenda);
ZORV_MESMO_TIPO(AbreAgenda_AutoOpen);
ZORV_MESMO_TIPO(UtilizaBancoAlternativo);
