// The dialog module on GTK 3: modal dialogs built from the dialog templates that resources/
// compiles into this module ("dialog-<id>.ui", styled by "dialog-<id>.css" when there is one).
// The program opens the module when it shows its first dialog and talks to it only through the
// tables of dialogModule.h; the module exports nothing else.
//
// GTK is started only when the first dialog is shown, so a program that never shows one never
// opens a second connection to the display. It keeps the C locale: the window title's numbers
// must not follow the viewer's locale. The dialog works as a classic dialog box: Tab walks the
// tab stops and the arrow keys the whole group, both in template order; Enter presses the
// default button; Escape does nothing; the close box is a close message. The modal loop runs
// until a quit request is pending and leaves it pending for the caller.

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dialogModule.h"
#include "platform/linux/gtk/dialogBitmap.h"

// Made by glib-compile-resources from resources/ (the demo_resources library).
extern "C" void demo_resources_register_resource(void);

namespace demosystem {

namespace platform {

struct DialogControl {
    GtkWidget* widget = nullptr;
    int id = -1;  // -1: a control the procedure never addresses
};

struct Dialog {
    GtkWidget* window = nullptr;
    DialogProc proc = nullptr;
    std::vector<DialogControl> controls;  // in template order
    std::vector<GtkWidget*> noChoice;     // one hidden member per radio group: checked when none is
    bool settingCheck = false;            // a check set by the procedure is not a click
};

namespace {

struct DialogBackend {
    const DialogHost* host = nullptr;
    bool localeKept = false;
    bool gtkStarted = false;
    std::vector<int> styledTemplates;  // whose style sheet is already on the screen
};

DialogBackend& backend()
{
    static DialogBackend state;
    return state;
}

// A "(dialog) " line on standard output, through the program's log.
void logDialogLine(const std::string& text)
{
    const std::string line = "(dialog) " + text;
    backend().host->writeLogLine(LogStream::Out, "dialog", line);
}

bool startGtk()
{
    if (backend().gtkStarted) return true;
    if (!backend().localeKept) gtk_disable_setlocale();  // only before the first start
    backend().localeKept = true;
    if (!gtk_init_check(nullptr, nullptr)) return false;
    demo_resources_register_resource();
    backend().gtkStarted = true;
    return true;
}

int controlIdOf(GtkWidget* widget)
{
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    if (!name || !*name) return -1;
    char* end = nullptr;
    const long id = std::strtol(name, &end, 10);
    return *end == '\0' ? static_cast<int>(id) : -1;
}

GtkWidget* controlOf(const Dialog* dialog, int controlId)
{
    for (const DialogControl& control : dialog->controls)
        if (control.id == controlId && controlId != -1) return control.widget;
    return nullptr;
}

GtkWidget* noChoiceOf(const Dialog* dialog, GtkWidget* radio)
{
    for (GtkWidget* hidden : dialog->noChoice)
        if (g_slist_find(gtk_radio_button_get_group(GTK_RADIO_BUTTON(hidden)), radio)) return hidden;
    return nullptr;
}

void onClicked(GtkButton* button, Dialog* dialog)
{
    if (dialog->settingCheck) return;
    // A radio button that loses its check to another one is no click of its own.
    if (GTK_IS_RADIO_BUTTON(button) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) return;
    const int id = controlIdOf(GTK_WIDGET(button));
    if (id != -1) dialog->proc(dialog, DialogMessage::Command, id);
}

gboolean onDelete(GtkWidget*, GdkEvent*, Dialog* dialog)
{
    dialog->proc(dialog, DialogMessage::Close, 0);
    return TRUE;  // the dialog ends only through its procedure's quit request
}

// GtkDialog's Escape binding would close the dialog; here Escape does nothing.
void onCloseBinding(GtkWidget* window, gpointer) { g_signal_stop_emission_by_name(window, "close"); }

bool isFocusable(GtkWidget* widget)
{
    return gtk_widget_get_can_focus(widget) && gtk_widget_get_visible(widget) && gtk_widget_is_sensitive(widget);
}

// Moves the focus to the next control in template order (backward: the previous one), among the
// tab stops or among every focusable control. A radio button reached with an arrow key takes the
// check, as a click would.
void moveFocus(Dialog* dialog, bool backward, bool tabStopsOnly)
{
    const auto& controls = dialog->controls;
    const int count = static_cast<int>(controls.size());
    if (count == 0) return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog->window));
    int current = -1;
    for (int i = 0; i < count; ++i)
        if (controls[i].widget == focus) current = i;
    if (current == -1) current = backward ? 0 : count - 1;  // from nowhere to the first or last
    for (int step = 1; step <= count; ++step) {
        const int index = ((backward ? current - step : current + step) % count + count) % count;
        GtkWidget* widget = controls[index].widget;
        if (!isFocusable(widget) || (tabStopsOnly && GTK_IS_RADIO_BUTTON(widget))) continue;
        gtk_widget_grab_focus(widget);
        if (!tabStopsOnly && GTK_IS_RADIO_BUTTON(widget) && !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)))
            gtk_button_clicked(GTK_BUTTON(widget));
        return;
    }
}

gboolean onKeyPress(GtkWidget*, GdkEventKey* event, Dialog* dialog)
{
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
    switch (event->keyval) {
    case GDK_KEY_Tab:
    case GDK_KEY_KP_Tab: moveFocus(dialog, (event->state & GDK_SHIFT_MASK) != 0, true); return TRUE;
    case GDK_KEY_ISO_Left_Tab:  // Shift+Tab
        moveFocus(dialog, true, true);
        return TRUE;
    case GDK_KEY_Up:
    case GDK_KEY_KP_Up:
    case GDK_KEY_Left:
    case GDK_KEY_KP_Left: moveFocus(dialog, true, false); return TRUE;
    case GDK_KEY_Down:
    case GDK_KEY_KP_Down:
    case GDK_KEY_Right:
    case GDK_KEY_KP_Right: moveFocus(dialog, false, false); return TRUE;
    default: return FALSE;  // Enter, space and the mnemonics take GTK's own way
    }
}

void applyStyle(int templateId)
{
    auto& styled = backend().styledTemplates;
    if (std::find(styled.begin(), styled.end(), templateId) != styled.end()) return;
    styled.push_back(templateId);
    const std::string path = "/demo/dialog-" + std::to_string(templateId) + ".css";
    if (!g_resources_get_info(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr, nullptr, nullptr)) return;
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_resource(provider, path.c_str());
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(provider);
}

// An image named "bitmap-<id>" in the template shows that bitmap of the resources, or the picture
// the program gave in its place.
void showBitmap(GtkWidget* widget)
{
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    if (!GTK_IS_IMAGE(widget) || !name || !g_str_has_prefix(name, "bitmap-")) return;
    const std::string path = std::string("/demo/") + name + ".bmp";
    const DialogHost& host = *backend().host;
    GdkPixbuf* picture = host.picture ? decodeDialogBitmap(host.picture, host.pictureSize) : nullptr;
    if (host.picture && !picture)
        logDialogLine("the program's picture is not a BMP of 16, 24 or 32 bits per pixel: the template's is shown");
    if (!picture) {
        std::string why;
        picture = loadDialogBitmap(path, why);
        if (!picture) logDialogLine(why);
    }
    if (picture) {
        gtk_image_set_from_pixbuf(GTK_IMAGE(widget), picture);
        g_object_unref(picture);
    }
}

// The controls' labels, and the frames' (GtkFrame's label is a widget of its own).
std::vector<GtkLabel*> labelsOf(const Dialog& dialog)
{
    std::vector<GtkLabel*> labels;
    for (const DialogControl& control : dialog.controls) {
        GtkWidget* label = GTK_IS_FRAME(control.widget) ? gtk_frame_get_label_widget(GTK_FRAME(control.widget))
                           : GTK_IS_BIN(control.widget) ? gtk_bin_get_child(GTK_BIN(control.widget))
                                                        : nullptr;
        if (label && GTK_IS_LABEL(label)) labels.push_back(GTK_LABEL(label));
    }
    return labels;
}

// Whether a control needs more room than its template rectangle (its size request) gives it: it
// would then run into its neighbour, since the fixed layout gives it what it needs.
bool overflowsItsRectangle(GtkWidget* widget)
{
    int width = -1, height = -1;
    gtk_widget_get_size_request(widget, &width, &height);
    if (width < 0 && height < 0) return false;
    gtk_widget_set_size_request(widget, -1, -1);
    int minimumWidth = 0, minimumHeight = 0, natural = 0;
    gtk_widget_get_preferred_width(widget, &minimumWidth, &natural);
    gtk_widget_get_preferred_height_for_width(widget, std::max(width, minimumWidth), &minimumHeight, &natural);
    gtk_widget_set_size_request(widget, width, height);
    return (width >= 0 && minimumWidth > width) || (height >= 0 && minimumHeight > height);
}

// The rectangles were made for the template's narrow font. With a wider one "Fullscreen" would
// run into "Sound": a minimal Debian desktop has DejaVu Sans without its condensed face. So the
// text of every label is made smaller alike until every control fits its rectangle.
void fitLabels(Dialog& dialog)
{
    constexpr double smallestScale = 0.6, step = 0.05;
    const std::vector<GtkLabel*> labels = labelsOf(dialog);
    auto anyOverflows = [&dialog] {
        for (const DialogControl& control : dialog.controls)
            if (overflowsItsRectangle(control.widget)) return true;
        return false;
    };
    for (double scale = 1 - step; anyOverflows() && scale >= smallestScale - 1e-9; scale -= step) {
        for (GtkLabel* label : labels) {
            PangoAttrList* attributes = pango_attr_list_new();
            pango_attr_list_insert(attributes, pango_attr_scale_new(scale));
            gtk_label_set_attributes(label, attributes);
            pango_attr_list_unref(attributes);
        }
    }
}

// Builds the dialog from its template; false with the reason in `why` when it can't.
bool buildDialog(int templateId, Dialog& dialog, GtkBuilder* builder, std::string& why)
{
    const std::string path = "/demo/dialog-" + std::to_string(templateId) + ".ui";
    GError* error = nullptr;
    if (!gtk_builder_add_from_resource(builder, path.c_str(), &error)) {
        why = error->message;
        g_error_free(error);
        return false;
    }
    GObject* window = gtk_builder_get_object(builder, "dialog");
    GObject* controls = gtk_builder_get_object(builder, "controls");
    if (!window || !GTK_IS_WINDOW(window) || !controls || !GTK_IS_CONTAINER(controls)) {
        why = "the template has no \"dialog\" window with \"controls\"";
        if (window && GTK_IS_WIDGET(window)) gtk_widget_destroy(GTK_WIDGET(window));
        return false;
    }
    dialog.window = GTK_WIDGET(window);
    applyStyle(templateId);

    GList* children = gtk_container_get_children(GTK_CONTAINER(controls));
    for (GList* child = children; child; child = child->next) {
        GtkWidget* widget = GTK_WIDGET(child->data);
        dialog.controls.push_back({widget, controlIdOf(widget)});
        showBitmap(widget);
        if (GTK_IS_BUTTON(widget)) g_signal_connect(widget, "clicked", G_CALLBACK(onClicked), &dialog);
        // Radio buttons start unchecked, as the template's do: a hidden member of each group
        // holds the check until the procedure or the viewer gives it to a visible one.
        if (GTK_IS_RADIO_BUTTON(widget) && !noChoiceOf(&dialog, widget)) {
            GtkWidget* hidden = gtk_radio_button_new_from_widget(GTK_RADIO_BUTTON(widget));
            g_object_ref_sink(hidden);
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(hidden), TRUE);
            dialog.noChoice.push_back(hidden);
        }
    }
    g_list_free(children);

    fitLabels(dialog);

    g_signal_connect(dialog.window, "delete-event", G_CALLBACK(onDelete), &dialog);
    g_signal_connect(dialog.window, "key-press-event", G_CALLBACK(onKeyPress), &dialog);
    if (GTK_IS_DIALOG(dialog.window)) g_signal_connect(dialog.window, "close", G_CALLBACK(onCloseBinding), nullptr);
    return true;
}

void handlePendingEvents()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

bool quitRequestPending() { return backend().host->quitRequestPending(); }

bool showModalDialog(int templateId, DialogProc proc, DialogShownHook shown, void* shownContext, char* why,
                     std::size_t whySize)
{
    if (!startGtk()) {
        std::snprintf(why, whySize, "cannot open the display");
        return false;
    }
    Dialog dialog;
    dialog.proc = proc;
    GtkBuilder* builder = gtk_builder_new();
    std::string buildFailure;
    if (!buildDialog(templateId, dialog, builder, buildFailure)) {
        std::snprintf(why, whySize, "%s", buildFailure.c_str());
        g_object_unref(builder);
        return false;
    }

    proc(&dialog, DialogMessage::Init, 0);
    gtk_widget_show(dialog.window);
    // GTK focuses a control when it shows a window; a dialog box starts with none.
    gtk_window_set_focus(GTK_WINDOW(dialog.window), nullptr);
    handlePendingEvents();
    if (shown && !quitRequestPending()) shown(&dialog, shownContext);
    while (!quitRequestPending())
        gtk_main_iteration_do(TRUE);

    gtk_widget_destroy(dialog.window);
    for (GtkWidget* hidden : dialog.noChoice) {
        gtk_widget_destroy(hidden);
        g_object_unref(hidden);
    }
    g_object_unref(builder);
    // Let the window go from the screen before whatever comes next opens its own.
    handlePendingEvents();
    gdk_display_sync(gdk_display_get_default());
    return true;
}

void setDialogCheck(Dialog* dialog, int controlId, bool checked)
{
    GtkWidget* widget = controlOf(dialog, controlId);
    if (!widget || !GTK_IS_TOGGLE_BUTTON(widget)) return;
    dialog->settingCheck = true;
    GtkWidget* hidden = GTK_IS_RADIO_BUTTON(widget) ? noChoiceOf(dialog, widget) : nullptr;
    if (!checked && hidden) {
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget)))
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(hidden), TRUE);
    } else {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), checked);
    }
    dialog->settingCheck = false;
}

bool isDialogChecked(Dialog* dialog, int controlId)
{
    GtkWidget* widget = controlOf(dialog, controlId);
    return widget && GTK_IS_TOGGLE_BUTTON(widget) && gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget));
}

void showDialogMessageBox(Dialog* owner, const char* caption, const char* text, MessageIcon icon)
{
    const GtkMessageType type = icon == MessageIcon::Warning       ? GTK_MESSAGE_WARNING
                                : icon == MessageIcon::Information ? GTK_MESSAGE_INFO
                                                                   : GTK_MESSAGE_OTHER;
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(owner->window),
                                            GtkDialogFlags(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                            GTK_BUTTONS_OK, "%s", text);
    gtk_window_set_title(GTK_WINDOW(box), caption);
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

void clickDialogControl(Dialog* dialog, int controlId)
{
    if (GtkWidget* widget = controlOf(dialog, controlId); widget && GTK_IS_BUTTON(widget))
        gtk_button_clicked(GTK_BUTTON(widget));
}

// The delete event that GDK makes of the window manager's close request, delivered at once.
void closeDialogWindow(Dialog* dialog)
{
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(dialog->window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

constexpr DialogModule gtkDialogModule{
    dialogModuleVersion,  showModalDialog,    setDialogCheck,    isDialogChecked,
    showDialogMessageBox, clickDialogControl, closeDialogWindow,
};

}  // namespace
}  // namespace platform

extern "C" const platform::DialogModule* openDialogModule(const platform::DialogHost* host)
{
    platform::backend().host = host;
    return &platform::gtkDialogModule;
}

}  // namespace demosystem
