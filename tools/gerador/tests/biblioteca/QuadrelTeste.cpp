// A stand-in for the report-generator library: each call is appended, with its arguments, as
// one line to the file ZORV_QUADREL_REGISTRO names (fields separated by tabs, texts as the
// program passed them); the routine ZORV_QUADREL_FALHA names answers error 1234.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QuadrelAbi.h"

namespace {

std::string Texto(const char* buffer, int32_t tamanho) {
    return std::string(buffer, strnlen(buffer, size_t(tamanho)));
}

int32_t Registra(const char* rotina, const std::string& argumentos, char* descricao,
                 int32_t tamanhoDescricao) {
    if (const char* arquivo = std::getenv("ZORV_QUADREL_REGISTRO")) {
        if (FILE* f = std::fopen(arquivo, "ab")) {
            std::fprintf(f, "%s%s\n", rotina, argumentos.c_str());
            std::fclose(f);
        }
    }
    const char* falha = std::getenv("ZORV_QUADREL_FALHA");
    if (!falha || std::strcmp(falha, rotina) != 0) return 0;
    std::snprintf(descricao, size_t(tamanhoDescricao), "%s", "falha de teste");
    return 1234;
}

std::string T(const char* buffer, int32_t tamanho) {
    return "\t" + Texto(buffer, tamanho);
}
std::string N(long numero) {
    return "\t" + std::to_string(numero);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t
P_SetaDiretorioCorrente(char* pasta, int32_t tamanhoPasta, char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_SetaDiretorioCorrente", T(pasta, tamanhoPasta), descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t
P_ConfiguraBaseDados(char* texto1, int32_t tamanho1, int16_t numero, char* produto, int32_t tamanhoProduto,
                     char* texto2, int32_t tamanho2, char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_ConfiguraBaseDados",
                    T(texto1, tamanho1) + N(numero) + T(produto, tamanhoProduto) + T(texto2, tamanho2),
                    descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_CadastraModulos(char* modulos, int32_t tamanhoModulos,
                                                                 int16_t numero, char* texto,
                                                                 int32_t tamanhoTexto, char* descricao,
                                                                 int32_t tamanhoDescricao) {
    return Registra("P_CadastraModulos", T(modulos, tamanhoModulos) + N(numero) + T(texto, tamanhoTexto),
                    descricao, tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_AbreGerador(char* grupo, int32_t tamanhoGrupo, char* texto1,
                                                             int32_t tamanho1, char* texto2, int32_t tamanho2,
                                                             int32_t numero, char* descricao,
                                                             int32_t tamanhoDescricao) {
    return Registra("P_AbreGerador",
                    T(grupo, tamanhoGrupo) + T(texto1, tamanho1) + T(texto2, tamanho2) + N(numero), descricao,
                    tamanhoDescricao);
}

__attribute__((visibility("default"))) int32_t P_ConfiguraModulos(char* grupo, int32_t tamanhoGrupo,
                                                                  char* texto1, int32_t tamanho1,
                                                                  char* texto2, int32_t tamanho2,
                                                                  char* descricao, int32_t tamanhoDescricao) {
    return Registra("P_ConfiguraModulos", T(grupo, tamanhoGrupo) + T(texto1, tamanho1) + T(texto2, tamanho2),
                    descricao, tamanhoDescricao);
}

} // extern "C"
