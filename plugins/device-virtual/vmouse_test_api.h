/*
 * Extra exports of the simulated mouse for tests. The program looks up only
 * the device-access exports; these let a test reset the mouse, drive it
 * without the control FIFO and read what the firmware counted.
 */
#ifndef MOUSECFG_VMOUSE_TEST_API_H
#define MOUSECFG_VMOUSE_TEST_API_H

#ifdef __cplusplus
extern "C" {
#endif

#ifndef VMOUSE_EXPORT
#define VMOUSE_EXPORT __attribute__((visibility("default")))
#endif

/* Back to power-on: stops the monitor, closes the trace, reads the VMOUSE_*
 * environment again and forgets every setting, counter and injected fault. */
VMOUSE_EXPORT void VMouse_Reset(void);

/* One control command, exactly as a line of the control FIFO (no newline
 * needed). Non-zero when it was a command. Callbacks it causes are made on
 * the calling thread before it returns. */
VMOUSE_EXPORT int VMouse_Control(const char* line);

/* Frames whose checksum did not hold after unscrambling. */
VMOUSE_EXPORT unsigned VMouse_BadFrameCount(void);

#ifdef __cplusplus
}
#endif

#endif /* MOUSECFG_VMOUSE_TEST_API_H */
