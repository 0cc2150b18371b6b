# Makes FullSize.dat from Tobrin.dat: the SYSTEM fixture with every channel in
# use plus 32 cameras, 32 sensors, 7 relays, 20 backups, written in the
# spelling the model writes.  python3 make_fullsize.py Tobrin.dat > FullSize.dat
import sys
src = open(sys.argv[1], newline='').read()
rep = {
 "BD_CHANNEL=16": "BD_CHANNEL=32", "SensorCount=8": "SensorCount=32", "RelayCount=3": "RelayCount=7",
 "INIT_SCR=8": "INIT_SCR=9", "AutoShutDown_Time=3,22,0,1,6,30": "AutoShutDown_Time=1,6,30,3,22,0",
 "PopupPos=5,6": "PopupPos=5, 6", "Preset2=7\n": "Preset2=7,-1\n", "Preset3=\n": "Preset3=-1,-1\n",
 "Preset4=\n": "Preset4=-1,-1\n", "Preset5=\n": "Preset5=-1,-1\n",
}
for a, b in rep.items():
    assert a in src, a
    src = src.replace(a, b)
src = src.replace("RelayCount=7", "RelayCount=7\nSoundUse=1\nSoundChannel=3\nSoundVolume=200")
import re
last = re.search(r"SCHRELAY_4=[^\n]*\n", src)
extra = "".join("SCHRELAY_%d=%s\n" % (r, ",".join(str((r + h) % 2) for h in range(24))) for r in range(5, 9))
src = src[:last.end()] + extra + src[last.end():]
out = [src.rstrip("\n") + "\n"]

def sec(name, pairs):
    out.append("[%s]\n" % name)
    for k, v in pairs:
        out.append("%s=%s\n" % (k, v))

def event(c, kind):
    return [("UseSchedule", c % 2), ("Action", 25), ("UsePCSpeaker", 1), ("DwellTime", 4000 + c),
            ("PopupPos", "%d, %d" % (c, c * 2)), ("RelayValue", c + 1), ("RelayDelay", 3000),
            ("UseEmail", 1), ("AttachImage", 1), ("SendInterval", 60000), ("Subject", "%s on camera %d" % (kind, c)),
            ("Body", "Body %d" % c), ("UsePhone", 1), ("PlayTime", 3), ("DialInterval", 30000),
            ("Phone1", "555-01%02d" % c), ("Phone2", ""), ("Phone3", ""), ("WaveFile", "C:\\Sounds\\%s.wav" % kind),
            ("UsePreset", 1), ("Preset1", "%d,1" % c), ("Preset2", "2,2"), ("Preset3", "3,3"), ("Preset4", "-1,-1"),
            ("Preset5", "-1,-1"), ("UploadFTP", 1), ("FTP_DURATION", 5)]

def hours(seed):
    return ",".join(str((seed + h) % 2) for h in range(24))

for c in range(1, 33):
    typ = 1 if c % 4 == 0 else 0
    speed = 1 if c % 3 == 0 else 0
    p = [("USE", 1), ("TYPE", typ), ("WEBCAMERA_SUBTYPE", 2 if typ else 0)]
    p += [("StoreImageOnly", c % 2), ("StoreImageOnlyTV", 0), ("StoreImageOnlyNetwork", 1 if c % 5 == 0 else 0),
          ("PreSave", c % 11), ("PostSave", 3), ("SaveSpeedCtrl", speed)]
    if speed:
        p += [("NormalSaveFrame", 15), ("EventSaveFrame", 900 + c)]
    p += [("PICTUREMODE", c % 3), ("COMPRESS_RATE", 40 + c), ("WEB_COMPRESS_RATE", 30 + c)]
    ptz = c % 2 == 1
    p += [("PT_USE", 1 if ptz else 0)]
    if ptz:
        p += [("PT_PORT", 2), ("PT_ID", c), ("PT_NO", c + 100), ("PT_NAME", "Dome %d" % c), ("PT_PARITY", "e"),
              ("PT_SPEED", 9600), ("PT_DATABIT", 8), ("PT_STOPBIT", 1), ("PT_MODE", 2)]
    md = c % 7
    p += [("Image_Resolution", c % 4), ("Web_Resolution", c % 3), ("MD_Compare", 1), ("MD_Count", md),
          ("MD_Value", 12), ("CheckCheat", 1 if c % 2 == 0 else 0), ("MD_Percent", 30)]
    p += [("MD_POS%d" % i, "%d,%d,%d,%d" % (i, i * 2, i * 3 + 10, i * 4 + 10)) for i in range(1, md + 1)]
    p += [("MD_Base", "352, 288"), ("MASK_RCount", 2)]
    p += [("MASK_POS%d" % i, "%d,%d,%d,%d" % (i * 5, i * 6, i * 7 + 20, i * 8 + 20)) for i in (1, 2)]
    p += [("MASK_Count", 1), ("Mask_Rect_1", "4,4,40,40"), ("Mask_Erase", 1), ("Mask_Height", 240), ("Mask_Width", 352)]
    motion = 1 if c % 3 != 0 else 0
    p += [("Motion_Event", motion)]
    p += [("ScheduleDay%d" % d, hours(c + d)) for d in range(7)]
    p += [("NotifyDay%d" % d, hours(c + d + 1)) for d in range(7)]
    p += [("Bright", 100 + c), ("Contrast", 101), ("Hue", 90), ("SaturationU", 120), ("SaturationV", 121),
          ("BrightOV", 122), ("ContrastOV", 123), ("HueOV", 124), ("SaturationOV", 125),
          ("CAMERA_NAME", "Camera %02d" % c), ("UseSound", c % 4 - 1), ("Loss_Event", 1 if c % 4 != 1 else 0),
          ("USE_PRIORITY", c % 2), ("SELECTFRAME", 8), ("Holiday_Count", 2),
          ("Holiday_Data_1", "2024-12-25:" + hours(c)), ("Holiday_Data_2", "2025-01-01:" + hours(c + 1)),
          ("USE_FTP_UPLOAD", 1), ("IVA_LIVE", 1 if c % 8 == 0 else 0), ("IVA_SEARCH", 1),
          # Read by the model, written only by the recorder.
          ("COMPRESS_BITRATE", 2000), ("PreSkips", 0), ("DBrightOV", 110)]
    sec("Camera%d" % c, p)
    if typ:
        sec("CameraEx%d" % c, [("KEY1", "rtsp://10.0.0.%d/stream" % c), ("KEY2", 554), ("KEY3", 0), ("KEY4", 1),
                                ("KEY5", 0), ("KEY6", 2), ("KEY7", "admin"), ("KEY8", "secret"),
                                ("Cel_PosPort", 0), ("Cel_PTZPort", 0), ("AUDIO", 1), ("Audio_Method", 1),
                                ("Audio_Type", 2), ("Audio_Index", c), ("CONNECT_MODE", 1), ("OUTPUT_FORMAT", 9)])
    if motion:
        sec("EVENT_MOTION%d" % c, event(c, "Motion"))
    if c % 4 != 1:
        sec("EVENT_LOSS%d" % c, event(c, "Loss"))
    if c % 2 == 0:
        sec("CAMERA_MOVE_EVENT_%d" % c, event(c, "Move"))
    if c % 8 == 0:
        sec("EVENT_IVA%d" % c, event(c, "Iva"))

for s in range(1, 33):
    if s % 5 == 0:
        sec("Sensor%d" % s, [("SENSOR_USE", 0)])
        continue
    ev = 1 if s % 2 == 1 else 0
    cams = ", ".join(str(x) for x in sorted({(s - 1) % 32, (s * 3) % 32, (s * 7) % 32}))
    sec("Sensor%d" % s, [("SENSOR_USE", 1), ("SENSOR_TYPE", s % 2), ("CheckInterval", s * 10),
                         ("SENSOR_POS", "Door %d" % s), ("Sen_Camera", cams), ("ForceSave", s % 2), ("Sensor_Event", ev)])
    if ev:
        sec("EVENT_SENSOR%d" % s, event(s, "Sensor"))

for r in range(1, 8):
    sec("RELAY%d" % r, [("RELAY_NAME", "Siren %d" % r), ("TRIGGER_USE", r % 2), ("TRIGGER_VAL", r * 100)])

b = [("LEN", 20)]
for k in range(1, 21):
    week = ", ".join(str(d) for d in range(7) if (k + d) % 3 == 0)
    cams = ", ".join(str(x) for x in range(32) if (x + k) % 4 == 0)
    b += [("TYPE%d" % k, k % 3), ("WEEK%d" % k, week), ("CAMERA%d" % k, cams), ("TIME%d" % k, "%02d,%02d" % (k, k * 2)),
          ("PATH%d" % k, "E:\\Backup\\%d" % k), ("BACKUP_FOLDER_SIZE%d" % k, k * 1024),
          ("BACKUP_METHOD%d" % k, k % 2), ("BACKUP_LASTPOS%d" % k, k * 7)]
b += [("BACKUP_LASTPOS_TOTAL", 140)]
sec("BACKUP", b)
sec("GENERAL_SETUP", [("STARTUP", 1), ("OVERWRITE", 1), ("BACKUPEXE", "C:\\DVR\\Backup.exe"), ("BACKUPCAP", "Backup")])
sec("NETWORK_CONTROL", [("NET_RESOLUTION_%02d" % i, i % 3) for i in range(1, 33)])
sys.stdout.write("".join(out))
