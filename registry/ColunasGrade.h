#pragma once
#include <cstddef>

#include "GListV.h"
#include "TipoColuna.h"

namespace zorv {

// A child grid's column as the registry forms list them.
struct ColunaGrade {
    const char* titulo;
    const char* campo; // empty: computed
    int tipo;
    const char* mascara;
    int tamanho;
    const char* tabela; // look-up table, with `descricao`
    const char* descricao;
    const char* lista; // value list
    int largura;
};

// Adds the columns to the grid in their order: a look-up column reads its table by its
// description, a value list is offered as a list.
template <std::size_t N> inline void AdicionaColunas(GListV& grade, const ColunaGrade (&colunas)[N]) {
    for (const ColunaGrade& c : colunas) {
        OpcoesColuna o;
        o.vgTitulo = QString::fromUtf8(c.titulo);
        o.vgCampo = QString::fromUtf8(c.campo);
        o.vgTipo = c.tipo;
        o.vgMask = QString::fromUtf8(c.mascara);
        o.vgSize = c.tamanho;
        o.vgColumnWidth = c.largura;
        o.vgColumnLocked = o.vgCampo.isEmpty();
        if (*c.tabela) {
            const QString descricao = QString::fromUtf8(c.descricao);
            o.vgComboDatabase = QStringLiteral("DADOS");
            o.vgComboTable = QString::fromUtf8(c.tabela);
            o.vgComboFieldCapture = o.vgComboFieldsShow = o.vgComboFieldsList = o.vgComboFieldsOrder =
                descricao;
            o.vgComboExtensor = QStringLiteral("1");
        } else if (*c.lista) {
            o.vgComboFieldsList = QString::fromUtf8(c.lista);
            o.vgComboExtensor = QStringLiteral("1");
        }
        grade.AddColumn(nullptr, nullptr, o);
    }
}

} // namespace zorv
