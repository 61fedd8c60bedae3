import { act, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { Stepper } from '../src/controls/Stepper';
import { I18nProvider } from '../src/i18n/I18nProvider';
import { OnCallRequiredStepper } from '../src/pages/bell/OnCallRequiredStepper';
import { deferred } from './fakeTransport';

const noTooltip = () => ({ onMouseEnter: () => {}, onMouseMove: () => {}, onMouseLeave: () => {} });

function withLanguage(node: React.ReactNode) {
  localStorage.setItem('tessaryn.language', 'en');
  return <I18nProvider>{node}</I18nProvider>;
}

describe('the on-call stepper of a slot', () => {
  it('sends one command per click counting from the working value', () => {
    const sent: number[] = [];
    render(withLanguage(<OnCallRequiredStepper value={1} bind={noTooltip} onChange={(n) => (sent.push(n), new Promise(() => {}))} />));
    const more = screen.getByRole('button', { name: 'More on-call teachers' });
    for (let i = 0; i < 3; i++) fireEvent.click(more);
    expect(sent).toEqual([2, 3, 4]);
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('4');
  });

  it('shows the stored value again after a failed command and disables "−" at 0', async () => {
    const reply = deferred<boolean>();
    render(withLanguage(<OnCallRequiredStepper value={0} bind={noTooltip} onChange={() => reply.promise} />));
    const fewer = screen.getByRole('button', { name: 'Fewer on-call teachers' }) as HTMLButtonElement;
    expect(fewer.disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'More on-call teachers' }));
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('1');
    await act(async () => reply.resolve(false));
    expect(document.querySelector('.oncall-stepper-readout')!.textContent).toBe('0');
  });
});

describe('the shared stepper', () => {
  it('puts the stored value back in the field when the change fails', async () => {
    const reply = deferred<boolean>();
    function Host() {
      const [value] = useState(2);
      return <Stepper value={value} ariaLabel="count" onChange={() => reply.promise} />;
    }
    render(withLanguage(<Host />));
    const field = screen.getByLabelText('count') as HTMLInputElement;
    fireEvent.focus(field);
    fireEvent.keyDown(field, { key: 'ArrowUp' });
    expect(field.value).toBe('3');
    await act(async () => reply.resolve(false));
    expect(field.value).toBe('2');
  });
});
