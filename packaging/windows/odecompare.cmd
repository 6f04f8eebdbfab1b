@echo off
rem odecompare in this console window; when it ends the window waits for a
rem key, so that the table, or a failure report, stays readable when the
rem window was opened by a double click.  The exit status is odecompare's.
setlocal
"%~dp0odecompare.exe" %*
set status=%errorlevel%
echo.
pause
exit /b %status%
