@echo off
rem Converts every recording in the current folder that matches FILES with
rem the same answers, one after another, without a key press between them.
rem Each recording's channel files and parameter file take its name without
rem the extension (run 1.txt gives run 1.1, run 1.2, ... and run 1.par), and
rem what chansep says goes into a .log file of that name.
rem
rem Put this file beside chansep.exe, change FILES and ANSWERS to suit, open
rem a console in the folder of the recordings and type the path of this file
rem (or drag it into the console window). The answers after the input name
rem and the prefix are those of the dialogue: here 3 channels, no scaling,
rem means removed, 2 header lines. With its output in the .log file,
rem chansep does not wait for a key at the end of each file. A recording
rem whose data drew a warning (status 3) is converted, but check its log.
setlocal
set FILES=*.txt
set ANSWERS=3 2 1 2

for %%f in (%FILES%) do (
  echo "%%f" "%%~nf" %ANSWERS%| "%~dp0chansep.exe" > "%%~nf.log"
  if errorlevel 3 (
    echo %%f: converted with warnings, see %%~nf.log
  ) else if errorlevel 1 (
    echo %%f: failed, see %%~nf.log
  ) else (
    echo %%f: converted
  )
)
endlocal
