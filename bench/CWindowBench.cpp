// The main window on the generated workspace, on the offscreen platform: loading its 65,535
// records into the list (its CPU time is the figure: at most 100 ms), moving one row with Space and
// the number dialog, replaying 16,000 stored pairs (at most 0.3 s), and the register of the 65,535
// rows as a PDF file (wall time from the file chosen to the file complete: at most 3 s). Every
// figure includes the list's model and view and the redraw that follows.
#include "CBenchWorkspace.h"
#include "CScriptedServices.h"
#include "documents/CActionLogText.h"
#include "ui/CArrangeDlg.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace {

constexpr int kRecords = 65535;
constexpr int kReplayPairs = 16000;

// The window over scripted services, so that no message or dialog waits for an operator; each
// one is recorded in the transcript instead.
struct CBenchWindow {
    CScriptedServices m_services;
    std::unique_ptr<CArrangeDlg> m_pDlg;

    QTableView& List() const { return *m_pDlg->findChild<QTableView*>(QStringLiteral("m_list")); }
    const CDocumentSet& Documents() const { return m_pDlg->Arrangement().Documents(); }
    const QStringList& Events() const { return m_services.m_transcript.Events(); }
};

QString PaymentFile() {
    return QString::fromStdString((BenchWorkspace() / "0412.out").string());
}

// Started in the workspace with the start-up load cancelled; the figures below load themselves.
CBenchWindow& Window() {
    static CBenchWindow* pWindow = [] {
        auto* p = new CBenchWindow;
        EnterStartDir(BenchWorkspace());
        p->m_services.m_fileChooser.Cancel();
        p->m_pDlg = std::make_unique<CArrangeDlg>(p->m_services.Services());
        p->m_pDlg->OnInitDialog();
        if (p->Events().size() != 1) {
            std::fprintf(stderr, "start-up: %s\n", qPrintable(p->Events().join(QLatin1Char('\n'))));
            std::exit(1);
        }
        return p;
    }();
    return *pWindow;
}

// The load command: the changes of a run before given up, the file dialog answered with the
// workspace's payment file.
bool LoadFile(CBenchWindow& window) {
    window.m_services.m_transcript.Clear();
    const bool bChanged = window.m_pDlg->Arrangement().HasUnsavedChanges();
    if (bChanged)
        window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
    window.m_services.m_fileChooser.Choose(PaymentFile());
    window.m_pDlg->OnLoadNewFile();
    QCoreApplication::processEvents();
    // The leaving question when there were changes, and the file dialog: no record failed a check.
    return window.Events().size() == (bChanged ? 2 : 1) && window.Documents().RowCount() == kRecords;
}

CBenchWindow& LoadedWindow() {
    CBenchWindow& window = Window();
    if (window.Documents().RowCount() != kRecords || window.Documents().ActionCount() != 0)
        LoadFile(window);
    return window;
}

void LoadIntoWindow(benchmark::State& state) {
    CBenchWindow& window = Window();
    for (auto _ : state) {
        if (!LoadFile(window))
            state.SkipWithError(qPrintable(window.Events().join(QLatin1Char('\n'))));
    }
}
BENCHMARK(LoadIntoWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->MeasureProcessCPUTime();

// The last row moved to position 1, across the whole list: selected, Space, "1" typed over the
// number dialog's 1 and "Применить". The selection stays on the last index, the next row to move.
void MoveRowInWindow(benchmark::State& state) {
    CBenchWindow& window = LoadedWindow();
    QTableView& list = window.List();
    list.selectRow(kRecords - 1);
    const auto typeOne = [](QDialog& dlg) {
        dlg.findChild<QLineEdit*>(QStringLiteral("m_editNumber"))->setText(QStringLiteral("1"));
        dlg.findChild<QPushButton*>(QStringLiteral("m_btnOK"))->click();
    };
    for (auto _ : state) {
        const int nActions = window.Documents().ActionCount();
        window.m_services.m_dialogs.Then(typeOne);
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&list, &space);
        QCoreApplication::processEvents();
        if (window.Documents().ActionCount() != nActions + 2)
            state.SkipWithError("the row did not move");
    }
}
BENCHMARK(MoveRowInWindow)->Unit(benchmark::kMillisecond);

// kReplayPairs pairs over the whole list, every fiftieth one a deletion, each naming rows that
// exist when it is applied.
std::string StoredPairs() {
    std::mt19937 random(5);
    std::vector<std::uint32_t> log;
    std::uint32_t nCount = kRecords;
    for (int k = 0; k < kReplayPairs; ++k) {
        const std::uint32_t nSource = random() % nCount;
        if (k % 50 == 49) {
            log.insert(log.end(), {nSource, nSource});
            --nCount;
            continue;
        }
        const std::uint32_t nTarget = (nSource + 1 + random() % (nCount - 1)) % nCount;
        log.insert(log.end(), {nTarget, nSource});
    }
    return FormatLastActions(log);
}

// "Правка" > "Расставить" answered "Да"; between the measured runs the file is loaded afresh.
void ReplayStoredPairs(benchmark::State& state) {
    CBenchWindow& window = LoadedWindow();
    window.m_services.m_profile.WriteString(kProfileSection, kProfileLastActions, StoredPairs());
    window.m_services.m_profile.WriteInt(kProfileSection, kProfileLastNumDocs, kRecords);
    for (auto _ : state) {
        state.PauseTiming();
        LoadFile(window);
        window.m_services.m_transcript.Clear();
        window.m_services.m_messageBoxes.Answer(EMessageAnswer::Yes);
        state.ResumeTiming();

        window.m_pDlg->OnArrangeLast();
        QCoreApplication::processEvents();
        if (window.Events().size() != 1 || window.Documents().ActionCount() != 2 * kReplayPairs)
            state.SkipWithError(qPrintable(window.Events().join(QLatin1Char('\n'))));
    }
}
BENCHMARK(ReplayStoredPairs)->Unit(benchmark::kMillisecond)->Iterations(5);

// "Файл" > "Реестр в файл PDF...", the file dialog answered with a path in the build folder: the
// phase from the choice of the file to the file complete, on the drawing thread under the progress
// dialog, in wall time.
void RegisterToPdf(benchmark::State& state) {
    CBenchWindow& window = LoadedWindow();
    const QString strPdf = QString::fromStdString((BenchWorkspace() / "register.pdf").string());
    QAction* pAction = window.m_pDlg->findChild<QAction*>(QStringLiteral("m_actRegisterPdf"));
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(strPdf);
        window.m_services.m_transcript.Clear();
        window.m_services.m_fileChooser.Choose(strPdf);
        state.ResumeTiming();

        pAction->trigger();
        if (window.Events().size() != 1 || QFileInfo(strPdf).size() == 0)
            state.SkipWithError(qPrintable(window.Events().join(QLatin1Char('\n'))));
    }
}
BENCHMARK(RegisterToPdf)->Name("RegisterToPdf/phase:file-chosen-to-file-complete")
    ->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("arrange"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
