#pragma once
#include <QString>
#include <QVariant>

class QWidget;

namespace zorv {

class FormContract;

// What the graph window keeps of its chart between runs; the graph window implements it.
class EstadoGrafico {
public:
    virtual ~EstadoGrafico() = default;
    // "GraphType", "NumSets", "NumPoints", "GraphStyle", "GridStyle", "ThickLines", "Labels",
    // "ExtraData" (integers); "GraphTitle", "LeftTitle", "BottomTitle" (texts).
    virtual QVariant PropriedadeGrafico(const QString& nome) const = 0;
    virtual void DefinePropriedadeGrafico(const QString& nome, const QVariant& valor) = 0;
    // DataReset: 3 clears the chart's extra data before it is restored point by point.
    virtual void DataReset(int qual) = 0;
    // Sets the current data point (1-based) that ExtraData applies to.
    virtual void DefinePontoAtual(int ponto) = 0;
};

// A window's saved state in ZORV.INI, per workstation: position and size, and by kind of form
// the graph settings, the last filter and order, the grid view, the grids' layouts and the
// order in use. Reading and writing never stop a load or an unload.
void SalvaEstadoForm(QWidget* form);
void RestauraEstadoForm(QWidget* form);

// The section of a form: the workstation prefix, its name, " - " and its caption up to the
// first character 160.
QString SecaoEstadoForm(const QWidget* form);
// The section of a browse window's grid: one per stored query and opening form.
QString SecaoGradeBrowse(const QWidget* form);

// The order-selector entry that holds the index named: its 1-based position among the
// table's indexes that are not hidden (the selector's own list); 0 when none is.
int EntradaDoIndice(const QString& tabela, const QString& indice);

} // namespace zorv
