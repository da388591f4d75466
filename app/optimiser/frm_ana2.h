#pragma once
// frmAna2: the modal run window. Loading reads the model's kind, item names and cutting
// conditions; the first activation (inside the modal show) runs the plate or the bar run
// driver with the hourglass, showing the progress the driver and the passes write through the
// window's OptimiserObserver, then tells "計算終了" (not in a batch), unloads itself and enables
// the model menu's results button. The close box is refused; ESC in a batch shows the stop
// notice and sets AbortRequested, honoured by the batch after the current model.
//
// The run drivers are installed with setRunDrivers: registerOptimiserForms installs the real
// ones (run_drivers.h), which read the window's Conditions and report through the window as
// observer; tests may install their own.

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <functional>
#include <vector>

#include "control_array.h"
#include "cutting_conditions_file.h"
#include "form.h"
#include "optimiser_observer.h"

class PictureBox;

class frmAna2 : public forms::Form, public OptimiserObserver {
    Q_OBJECT
public:
    frmAna2();

    using RunDriver = std::function<bool(frmAna2& window)>;
    // The plate (ModelKind 0) and the bar driver; an empty function stands for none.
    static void setRunDrivers(RunDriver plate, RunDriver bar);
    // Whether both drivers are there (start-up installs them).
    static bool hasRunDrivers();

    // The run drivers of the model's kind; false when the run failed or no driver is there.
    bool CntxVOKTxEXEC1();
    bool CntxVOKTxEXEC2();

    // What the load step read, for the drivers and passes.
    std::vector<QString> ItemNames;
    CuttingConditions Conditions;

    QGroupBox* Frame1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label6;
    QLabel* Label9;
    QLabel* Label10;
    forms::ControlArray<QLabel> Label1;
    forms::ControlArray<QLabel> Label5;
    forms::ControlArray<QLabel> Label7;
    forms::ControlArray<QLabel> Label8;
    QProgressBar* ProgressBar1;
    PictureBox* StatusBar;

    // OptimiserObserver: the labels, the progress panel and the boxes of the passes.
    void setCaption(Label label, const QString& caption) override;
    void setVisible(Label label, bool visible) override;
    void showProgress(bool visible) override;
    void drawProgress(double percent, const QString& text) override;
    void repaint() override;
    void warning(const QString& text, const QString& title) override;
    void letEventsRun() override;
    bool stopRequested() override { return m_stopRequested; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_QueryUnload(bool& cancel, forms::UnloadMode mode) override;
    void Form_Resize() override;

private:
    QLabel* labelOf(Label label) const;
    bool runDriver(bool plate);

    bool m_started = false;
    bool m_running = false;
    bool m_stopRequested = false;
};
