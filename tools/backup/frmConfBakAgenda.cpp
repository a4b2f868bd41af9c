// The schedule editor and its time box.
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTime>
#include <QTreeWidget>

#include "CaixaMensagem.h"
#include "GBotao.h"
#include "Recursos.h"
#include "frmConfBak.h"

namespace zorv {

namespace {

// The leading whole number of a text (blanks first, an optional sign), 0 when none.
int ValorInicial(const QString& texto) {
    // Reads an optional sign and then digits, stopping at the first non-digit or once the value
    // reaches 100000, which keeps the int from overflowing; for example " -5x" gives -5 and "abc"
    // gives 0.
    const QString t = texto.trimmed();
    int i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        negativo = t[i++] == QLatin1Char('-');
    int valor = 0;
    while (i < t.size() && t[i].isDigit() && valor < 100000)
        valor = valor * 10 + t[i++].digitValue();
    return negativo ? -valor : valor;
}

struct Hora {
    int horas;
    int minutos;
};

// The time box's text read as the box reads it on leaving: hours from its first two
// characters (at most 23), minutes from the two after the first ":" (the third and fourth
// characters when there is none), at most 59; a negative part counts as 0.
Hora LeHora(const QString& texto) {
    // Empty text counts as midnight. For example "7:45" gives hours 7 from "7:" and minutes 45
    // from after the colon, and "1234" gives 12 and 34.
    const QString t = texto.isEmpty() ? QStringLiteral("00:00:00") : texto;
    const qsizetype doisPontos = t.indexOf(QLatin1Char(':'));
    const int h = ValorInicial(t.left(2));
    const int m = ValorInicial(doisPontos >= 0 ? t.mid(doisPontos + 1, 2) : t.mid(2, 2));
    return {std::clamp(h, 0, 23), std::clamp(m, 0, 59)};
}

QString Formata(int horas, int minutos) {
    return QStringLiteral("%1:%2").arg(horas, 2, 10, QLatin1Char('0')).arg(minutos, 2, 10, QLatin1Char('0'));
}

} // namespace

void frmConfBak::PreenchePeriodos() {
    cboPeriodo->clear();
    // The first entry comes from resource 10116 and the seven day names from resource 10117, ten
    // characters each. Index -1 then leaves no entry chosen.
    cboPeriodo->addItem(CarregaResString(10116));
    const QString dias = CarregaResString(10117);
    for (int i = 0; i < 7; ++i)
        cboPeriodo->addItem(dias.mid(i * 10, 10).trimmed());
    cboPeriodo->setCurrentIndex(-1);
}

bool frmConfBak::eventFilter(QObject* objeto, QEvent* evento) {
    // Leaving the time box normalises its text. The base filter's result is still returned, so the
    // focus event goes on.
    if (objeto == txtCp && evento->type() == QEvent::FocusOut) SaiDaHora();
    return QWidget::eventFilter(objeto, evento);
}

void frmConfBak::SaiDaHora() {
    const Hora h = LeHora(txtCp->text());
    const bool antes = priVez_;
    // priVez_ is raised while the scrollbar moves so that MudouSpinner ignores this programmatic
    // change, and its earlier value is restored afterwards.
    priVez_ = true;
    // One spinner step is five minutes, so 07:45 gives 7*12+9 = 93 and a scrollbar value of
    // 32767-93 = 32674.
    tagHorario_ = h.horas * 12 + h.minutos / 5;
    vscHorario->setValue(kMaximoSpinner - tagHorario_);
    priVez_ = antes;
    const QString texto = Formata(h.horas, h.minutos);
    // The text is written only when it differs, so an already formatted time is left alone.
    if (txtCp->text() != texto) txtCp->setText(texto);
}

int frmConfBak::ValorSpinner() const {
    return kMaximoSpinner - vscHorario->value();
}

void frmConfBak::MudouSpinner(int valor) {
    if (priVez_) return;
    // The steps are counted from the last recorded position, each step being five minutes; three
    // steps up from 23:55 give 00:10.
    const int passos = valor - tagHorario_;
    QString texto = txtCp->text().isEmpty() ? QStringLiteral("00:00:00") : txtCp->text();
    QTime hora = QTime::fromString(texto, QStringLiteral("H:mm"));
    // The empty-box default "00:00:00" only parses with the seconds format. If neither format
    // parses, the text is written back unchanged and tagHorario_ keeps its old value.
    if (!hora.isValid()) hora = QTime::fromString(texto, QStringLiteral("H:mm:ss"));
    if (hora.isValid()) {
        // QTime wraps round midnight.
        texto = hora.addSecs(passos * 5 * 60).toString(QStringLiteral("HH:mm"));
        tagHorario_ = valor;
    }
    txtCp->setText(texto);
    txtCp->setFocus();
}

void frmConfBak::MudouPeriodoOuHora() {
    if (priVez_) return;
    MarcaAlteracao(true);
    // An edit while viewing switches the editor to altering, while including stays including.
    if (situacao_ == AgendaVendo) situacao_ = AgendaAlterando;
    HabilitaControles();
}

void frmConfBak::Inclui() {
    // The guard keeps the clearing below from reaching MudouPeriodoOuHora, which would otherwise
    // mark the form changed.
    priVez_ = true;
    situacao_ = AgendaIncluindo;
    cboPeriodo->setCurrentIndex(-1);
    txtCp->clear();
    priVez_ = false;
    HabilitaControles();
    cboPeriodo->setFocus();
}

void frmConfBak::SalvaItem() {
    MarcaAlteracao(true);
    QTreeWidgetItem* item = nullptr;
    // Including appends a new row and altering rewrites the first selected one. With neither,
    // nothing is written, yet the form stays marked changed.
    if (situacao_ == AgendaIncluindo) {
        item = new QTreeWidgetItem(lstHorarios);
    } else if (!lstHorarios->selectedItems().isEmpty()) {
        item = lstHorarios->selectedItems().first();
    }
    if (item) {
        const Hora h = LeHora(txtCp->text());
        item->setText(0, cboPeriodo->currentText());
        item->setText(1, Formata(h.horas, h.minutos));
    }
    situacao_ = AgendaVendo;
    // Code guarded by priVez_ ignores the reselection of the saved row.
    priVez_ = true;
    if (item) {
        lstHorarios->clearSelection();
        item->setSelected(true);
        lstHorarios->setCurrentItem(item);
    }
    priVez_ = false;
    HabilitaControles();
    lstHorarios->setFocus();
}

void frmConfBak::CancelaItem() {
    priVez_ = true;
    cboPeriodo->setCurrentIndex(-1);
    txtCp->clear();
    priVez_ = false;
    situacao_ = AgendaVendo;
    HabilitaControles();
    lstHorarios->setFocus();
}

void frmConfBak::ExcluiItem() {
    // Removing needs a selected item; without one nothing is asked.
    QTreeWidgetItem* item =
        lstHorarios->selectedItems().isEmpty() ? nullptr : lstHorarios->selectedItems().first();
    if (item &&
        CaixaMensagem(CarregaResString(10129), CAIXA_SIM_NAO | CAIXA_PERGUNTA | CAIXA_SEGUNDO_PADRAO, {}, this) == RESPOSTA_SIM) {
        MarcaAlteracao(true);
        // The position is taken before the delete so that the row now at that place is selected,
        // or the last row when the deleted one was last; deleting index 2 of 3 selects index 1.
        const int posicao = lstHorarios->indexOfTopLevelItem(item);
        priVez_ = true;
        delete item;
        const int n = lstHorarios->topLevelItemCount();
        if (n > 0) {
            QTreeWidgetItem* proximo = lstHorarios->topLevelItem(std::min(posicao, n - 1));
            proximo->setSelected(true);
            lstHorarios->setCurrentItem(proximo);
        }
        priVez_ = false;
    }
    lstHorarios->setFocus();
    HabilitaControles();
}

} // namespace zorv
